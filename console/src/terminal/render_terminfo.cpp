// The terminal's capabilities from its terminfo entry.
#include <unistd.h>

#include "curses_wide.h"
#include "render.h"
// After the code that uses plain names: terminfo's header defines a macro
// for every capability's long name.
#include <term.h>

namespace con::terminal {

namespace {

// Terminfo's padding ("$<5>") is for hardware terminals of old; a pseudo-
// terminal needs none.
std::string without_padding(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && *end != '>') ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

TermCaps terminal_caps() {
    auto str = [](const char* name) {
        const char* s = tigetstr(const_cast<char*>(name));
        if (!s || s == reinterpret_cast<char*>(-1)) return std::string();
        return without_padding(s);
    };
    auto flag = [](const char* name) { return tigetflag(const_cast<char*>(name)) > 0; };
    TermCaps c;
    c.cup = str("cup");
    c.hpa = str("hpa");
    c.vpa = str("vpa");
    c.cuf = str("cuf");
    c.cuf1 = str("cuf1");
    c.cub = str("cub");
    c.cub1 = str("cub1");
    c.cr = str("cr");
    c.ech = str("ech");
    c.el = str("el");
    c.clear = str("clear");
    c.sgr0 = str("sgr0");
    c.bold = str("bold");
    c.blink = str("blink");
    c.rev = str("rev");
    c.setaf = str("setaf");
    c.setab = str("setab");
    c.civis = str("civis");
    c.cnorm = str("cnorm");
    c.acsc = str("acsc");
    c.smacs = str("smacs");
    c.rmacs = str("rmacs");
    c.enacs = str("enacs");
    c.back_colour_erase = flag("bce");
    c.auto_margins = flag("am");
    c.wrap_glitch = flag("xenl");
    // Terminfo has no strings for switching one attribute off; terminals
    // whose attributes are the standard ones (xterm and its kin, the Linux
    // console, screen, tmux) all take the standard "off" sequences.
    auto standard = [](const std::string& cap, const char* ecma) {
        return cap.empty() || cap == ecma;
    };
    c.standard_attributes =
        standard(c.bold, "\x1b[1m") && standard(c.blink, "\x1b[5m") && standard(c.rev, "\x1b[7m") &&
        (c.sgr0.find("\x1b[m") != std::string::npos || c.sgr0.find("\x1b[0m") != std::string::npos);
    const int colours = tigetnum(const_cast<char*>("colors"));
    if (!c.setaf.empty() && !c.setab.empty()) c.colours = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
    return c;
}

std::optional<TermCaps> terminal_caps_for(const char* name) {
    TERMINAL* const saved = cur_term;
    int status = 0;
    if (setupterm(const_cast<char*>(name), STDOUT_FILENO, &status) != OK) {
        set_curterm(saved);
        return std::nullopt;
    }
    const TermCaps caps = terminal_caps();
    del_curterm(set_curterm(saved));
    return caps;
}

}  // namespace con::terminal
