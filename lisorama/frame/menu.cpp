// The main menu: its grid of sixteen activities, the choice and its
// confirmation, the dispatch to the activities and the closing screen; and the
// option-screen frame the activities open with.
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "lisorama/activities.h"
#include "lisorama/frame/frame.h"
#include "lisorama/frame/run_state.h"

namespace lisorama {

namespace {

using con::write_at;

// One activity of the grid: where its label stands, and which letter of the label is painted again
// as its key. key_column must point at that letter within the label: "closures" starts at column
// 45, so its "u" is at 49.
struct ItemLayout {
    int row;
    int label_column;
    const char* label;
    int key_column;
    // In lower case, and different for each item, because item_of_key takes the first match.
    char key;
    const char* description;
    ActivityEntry activity;
};

// Item n is kItemLayouts[n - 1].
const ItemLayout kItemLayouts[kItemCount] = {
    {5, 7, "silhouette ≡", 7, 's', "L'image du texte apparaît à la façon d'une maquette.",
     run_silhouette},
    {5, 26, "masques ≡", 26, 'm', "Le texte apparaît masqué par des plots ", run_masks},
    {5, 45, "closures", 49, 'u', "Un mot masqué à intervalles réguliers.", run_cloze},
    {5, 64, "filtrage ≡", 64, 'f', "Seuls apparaissent les mots de la longueur choisie.",
     run_filter},
    {9, 7, "description ≡", 7, 'd',
     "Décompte des mots et des phrases (attente si le texte est long !).", run_description},
    {9, 25, "remarquables", 30, 'q', "Les mots remarquables du document (après description).",
     run_notable_words},
    {9, 45, "en zigzag", 48, 'z', "Lecture en diagonale pour deviner le contenu !", run_zigzag},
    {9, 64, "survol", 67, 'v', "Pour consulter rapidement le document.", run_skimming},
    {13, 7, "loto masqué", 8, 'o', "Si un mot est masqué, c'est qu'il est déjà apparu !",
     run_lotto},
    {13, 24, "compressions ≡", 32, 'i',
     "Que devient un texte sans la ponctuation, sans espaces etc. ?", run_compressions},
    {13, 45, "en désordre", 45, 'e', "Les mots de chaque ligne sont en désordre ou ",
     run_shuffled_words},
    {13, 64, "en couleur", 65, 'n', "Pour colorer certaines lignes ou certains mots.",
     run_colouring},
    {17, 7, "réciteur", 7, 'r', "Une aide pour apprendre le texte par coeur !", run_recitation},
    {17, 26, "courseur", 26, 'c', "Un petit jeu pour accélérer la lecture silencieuse !",
     run_cursor_reading},
    {17, 45, "prompteur", 45, 'p', "Une aide pour parler à haute voix, avec naturel !",
     run_prompter},
    {17, 64, "locuteur ≡", 64, 'l', "Voir des marques d'énonciation : moi je, toi, il etc. ",
     run_speaker_marks},
};

// Row 1 after the program's name: the publisher and its address (the whole
// row is 73 characters).
const char* const kHeader =
    "     « LISORAMA »   MERU Kesi  -  4, passage des Glycines  -  75099 PARIS";

// The closing screen, from row 6, each line indented by eight spaces.
const char* const kClosingLines[] = {
    "Cette démonstration de LISORAMA montre, à partir d'une seule fable,",
    "les démarches de lecture de la version complète, qui accueille tout",
    "document en texte simple de plusieurs centaines de lignes.",
    "",
    "Conception et réalisation : Armelle Quintavaux-Orbec.",
    "",
    "Version complète : 490 F TTC, frais d'envoi compris.",
    "Commande par courrier accompagné de votre règlement à l'ordre de",
    "MERU Kesi, ou par téléphone (paiement à réception de la disquette).",
    "",
    "MERU Kesi",
    "4, passage des Glycines",
    "75099 PARIS",
    "",
    "Téléphone : 01 99 00 41 27          Télécopie : 01 99 00 41 28",
};

// The closing screen after a document of the reader's; the document's name
// follows its label.
const char* const kDocumentReadLabel = "Document lu : ";
// The label entry is recognised by its address, not its text, so the list must hold
// kDocumentReadLabel itself and not a copy of its words.
const char* const kOwnDocumentClosingLines[] = {
    "LISORAMA, un programme pour lire plus et plus loin...",
    "",
    kDocumentReadLabel,
    "",
    "Conception et réalisation : Armelle Quintavaux-Orbec.",
    "",
    "MERU Kesi",
    "4, passage des Glycines",
    "75099 PARIS",
    "",
    "Téléphone : 01 99 00 41 27          Télécopie : 01 99 00 41 28",
};

std::string text(const char* utf8) {
    return con::cp437(utf8);
}

// The spaces take the colours in force, and the cursor is left after them; callers set both again
// where it matters.
void blank(Run& run, int row, int column, int count) {
    run.con.move_cursor(row, column);
    run.con.write_text(std::string(static_cast<std::size_t>(count), ' '));
}

// The item of a key, 0 for a key that is not an item letter.
int item_of_key(con::Key key) {
    // Arrows, Escape and other keys without a character are turned away before the letters are
    // compared.
    if (!key.is_char()) return 0;
    for (int n = 1; n <= kItemCount; ++n) {
        if (key.is_letter_ci(kItemLayouts[n - 1].key)) return n;
    }
    return 0;
}

// The notable words read the description's word table: their item is
// offered once the description has been visited.
bool description_seen(const Run& run) {
    // visited is set by main_menu only when an activity ends as done, so leaving the description
    // early does not unlock the notable words.
    return run.menu.items[kDescriptionItem].visited;
}

// Draws item n; false when it is the selected item (drawing stops there).
bool draw_item(Run& run, int n) {
    // The label is painted whole, then its key letter over it, so the order of the two writes
    // matters. Being selected outranks being visited when the colour is chosen.
    con::Console& c = run.con;
    const ItemLayout& layout = kItemLayouts[n - 1];
    const MenuItem& item = run.menu.items[static_cast<std::size_t>(n)];
    write_at(c, layout.row, layout.label_column,
             item.selected  ? con::blinking(colour::LightGrey)
             : item.visited ? colour::LightMagenta
                            : colour::LightCyan,
             text(layout.label));
    c.end_line();
    // Until the description has been done the label of the notable words still shows, but without
    // a highlighted letter, as the key would be refused.
    if (n != kNotableItem || description_seen(run)) {
        write_at(c, layout.row, layout.key_column, run.display.hotkey_fg, run.display.hotkey_bg,
                 std::string(1, layout.key));
        c.end_line();
    }
    c.set_colours(colour::LightCyan, colour::Black);
    return !item.selected;
}

// Rows 20 and 21: the illustration sentence or the legend, and the help row.
void draw_help_rows(Run& run) {
    con::Console& c = run.con;
    // This is where menu_seen is set. draw_menu tests it for its first-time texts before it gets
    // here, so the help rows have to stay the last part of the menu to be drawn.
    if (!run.menu.menu_seen) {
        run.menu.menu_seen = true;
        write_at(c, 20, 5, colour::LightCyan,
                 text("  Une illustration de quelques fonctions de l'écrit sans papier. "));
    } else {
        write_at(c, 20, 3, colour::White,
                 text(" ≡  itinéraire sans voir les mots. Pour changer les "));
        c.set_colours(colour::LightCyan);
        // The plots are shown with the run's current sign, so the legend follows a change of that
        // sign.
        c.write_text(run.chars.plot + run.chars.plot + run.chars.plot);
        c.set_colours(colour::White);
        c.write_text(" passer par masques.");
    }
    write_at(c, 21, 5, colour::Yellow, colour::Black,
             text("  Pour choisir, TAPER la lettre signalée puis VALIDER   Esc = Fin"));
    // A reminder that Y has the width asked again; it is pointless while the screen is at 80
    // columns.
    if (run.display.forty_columns) c.write_text("  Y = 80");
}

// Draws items k to 16 and then the help rows, stopping at a selected item.
void draw_from(Run& run, int k) {
    // When item k is put back after a choice was dropped, the items before it are left untouched
    // on the screen. The help rows are written only if no selected item stops the loop.
    for (int n = k; n <= kItemCount; ++n) {
        if (!draw_item(run, n)) return;
    }
    draw_help_rows(run);
}

// Row 24, once a run: how many characters of the reader's file have no
// equivalent on the PC screen and show as "?".
void report_unfolded(Run& run) {
    // Cleared at each drawing of the menu, because the screen has just been cleared and row 24 is
    // empty again. It is set below only when the report is really written, and tells
    // show_description to wipe it.
    run.menu.unfolded_on_row_24 = false;
    if (run.doc.unfolded <= 0 || run.menu.unfolded_reported) return;
    run.menu.unfolded_reported = true;
    run.menu.unfolded_on_row_24 = true;
    const std::string count = con::number_text(run.doc.unfolded);
    write_at(run.con, 24, 1, colour::LightRed,
             count + text(run.doc.unfolded == 1
                              ? " caractère du document, sans équivalent à l'écran, est devenu ?"
                              : " caractères du document, sans équivalent à l'écran, sont "
                                "devenus ?"));
    run.con.set_colours(colour::LightGrey);
}

// Steps of entering the menu up to the wait.
void draw_menu(Run& run) {
    // Draws everything from a cleared screen, in an order that matters: the activity state is
    // reset first, the boxes come before the labels that stand inside them, and the report on row
    // 24 comes last.
    con::Console& c = run.con;
    c.set_colours(colour::LightGrey, colour::Black);
    c.clear_screen();
    reset_activity_state(run);
    // The last activity may have left a colour display at 40 columns, and the grid needs 80.
    if (run.display.colour_display) c.set_width(80);

    write_at(c, 1, 1, colour::LightCyan, text(kHeader));
    if (!run.menu.menu_seen) {
        c.set_colours(colour::White);
        c.write_text("       un programme pour lire plus et plus loin...");
    }
    if (!run.menu.menu_seen || !run.doc.built_in) {
        // The demonstration mark the first time; the reader's document,
        // named within the row, every time (at the same place).
        c.move_cursor(2, 51);
        c.set_colours(colour::Yellow);
        if (run.doc.built_in) {
            c.write_text(text("   [ DÉMONSTRATION ]"));
        } else {
            // Room for 23 characters: the opening "  [ " takes 4 and the closing " ]" takes 2, so
            // from column 51 the text ends at column 79 at the latest. A name of the full 24
            // characters loses its last one here.
            const std::size_t room = 80 - 51 - 6;
            c.write_text("  [ " + run.doc.document_name.substr(0, room) + " ]");
        }
    }

    c.set_colours(colour::LightGreen);
    c.move_cursor(3, 1);
    const BoxTexts& b = run.boxes;
    auto line = [&](const std::string& s) {
        c.write_text(s);
        c.end_line();
    };
    line(b.wide_top);
    // From row 3, four bands of three side rows and a rule end the box at row 19. The labels on
    // rows 5, 9, 13 and 17 fall in the middle of their bands, and row 20 is free for the help.
    for (int band = 0; band < 4; ++band) {
        for (int i = 0; i < 3; ++i) line(b.wide_side);
        line(band < 3 ? b.wide_middle : b.wide_bottom);
    }
    draw_from(run, 1);
    report_unfolded(run);
}

// Shows one of two texts, depending on whether the built-in fable was read, waits for a key and
// leaves a cleared screen in light grey.
void closing_screen(Run& run) {
    con::Console& c = run.con;
    c.clear_screen();
    c.set_colours(colour::Yellow);
    int row = 6;
    if (run.doc.built_in) {
        for (const char* line : kClosingLines) {
            c.move_cursor(row++, 1);
            if (*line != '\0') c.write_text("        " + text(line));
        }
    } else {
        for (const char* line : kOwnDocumentClosingLines) {
            // The row advances before the test for an empty line, so empty entries make blank
            // rows.
            c.move_cursor(row++, 1);
            if (*line == '\0') continue;
            c.write_text("        " + text(line));
            // A comparison of pointers: it holds for the one entry that is the label constant, and
            // the document's name goes on the same row.
            if (line == kDocumentReadLabel) c.write_text(run.doc.document_name);
        }
    }
    c.wait_key();
    c.set_colours(colour::LightGrey);
    c.clear_screen();
}

// Row 24: the description of item n and the blinking Enter sign.
void show_description(Run& run, int n) {
    con::Console& c = run.con;
    // The report can be longer than a description, and its end would show after it. The flag
    // spares the wipe at other times, when row 24 is already blank.
    if (run.menu.unfolded_on_row_24) {
        c.set_colours(colour::LightGrey);
        blank(run, 24, 1, 80);
        run.menu.unfolded_on_row_24 = false;
    }
    std::string line = text(kItemLayouts[n - 1].description);
    // The masks' description ends with the plots themselves, taken from the run so that they show
    // the current sign.
    if (n == 2) line += run.chars.plot + run.chars.plot + run.chars.plot;
    line += n == kCompressionsItem ? " " : "   ";
    write_at(c, 24, 1, colour::LightCyan, line);
    // The second keys that wait_for_choice accepts for this item, A and H, are announced here;
    // keep the two places in step, including the test on built_in for H.
    if (n == kShuffledItem) {
        c.set_colours(colour::White);
        c.write_text("A  ");
        c.set_colours(colour::Yellow);
        c.write_text("pour Mixophra  ");
        if (!run.doc.built_in) {
            // With the reader's document, the words can also come at random.
            c.set_colours(colour::White);
            c.write_text("H  ");
            c.set_colours(colour::Yellow);
            c.write_text("hasard ");
        }
    }
    c.set_colours(con::blinking(colour::LightGrey));
    c.write_text(run.chars.enter_key_sign);
    c.set_colours(colour::LightGrey);
}

// What the menu does once the reader has answered.
enum class MenuAction { redraw, close, start };

// What wait_for_choice hands to main_menu. The defaults ask for a plain redraw with nothing to run
// or mark.
struct Choice {
    MenuAction action = MenuAction::redraw;
    ActivityEntry activity = nullptr;
    // The item a visit that counts marks (0: none, as for the block order,
    // which is not the item's own activity).
    int item = 0;
};

// Waits for a choice and its confirmation.
Choice wait_for_choice(Run& run) {
    // Runs in two stages: a letter selects an item and shows its description, then a second key
    // confirms it or drops it. It returns only to close, to start an activity or to have the whole
    // menu redrawn; other keys are dealt with in the loop.
    con::Console& c = run.con;
    con::Key key;
    if (!run.menu.w_question_asked) {
        write_at(c, 22, 5, colour::Yellow,
                 text("            Si la différence ne se voit pas sur l'écran,  taper W"));
        // This key is not lost when it is something other than W: it enters the loop below as the
        // first choice, so a reader can ignore the question and type an item's letter.
        key = c.wait_key();
        blank(run, 22, 1, 80);
        run.menu.w_question_asked = true;
        if (key.is_letter_ci('W')) {
            // The key letters switch to black on light grey for the rest of the run. The redraw is
            // needed because those on the screen still have the old colours.
            run.display.hotkey_fg = colour::Black;
            run.display.hotkey_bg = colour::LightGrey;
            return {MenuAction::redraw, nullptr};
        }
    } else {
        key = c.wait_key();
    }
    // The next key is read in the loop's step, so each continue below waits for a new one.
    for (;; key = c.wait_key()) {
        if (key == con::Key::Escape) return {MenuAction::close, nullptr};
        if (key.is_letter_ci('Y')) {
            // Nothing changes on the screen yet: the next activity that calls choose_width asks
            // the question again.
            run.display.width_chosen = false;
            continue;
        }
        c.set_colours(colour::LightCyan);
        const int n = item_of_key(key);
        if (n == 0) continue;
        // Removes "Esc = Fin", which stands in columns 61 to 69, because Escape only drops the
        // choice while an item is selected. draw_from writes the help row again.
        blank(run, 21, 58, 18);
        // The notable words are refused until their word table has been filled; drawing from this
        // item on restores the help row just wiped.
        if (n == kNotableItem && !description_seen(run)) {
            draw_from(run, n);
            continue;
        }
        show_description(run, n);
        MenuItem& item = run.menu.items[static_cast<std::size_t>(n)];
        // Set only while the second key is awaited, so that draw_item paints the label blinking.
        item.selected = true;
        draw_item(run, n);
        const con::Key answer = c.wait_key();
        // Must be cleared before draw_from below, which would otherwise stop at this item and
        // leave the help rows incomplete, and before any return, so that the next menu shows no
        // selection.
        item.selected = false;
        if (answer == con::Key::Enter) {
            return {MenuAction::start, run.menu.activities[static_cast<std::size_t>(n)], n};
        }
        if (n == kShuffledItem && !run.doc.built_in && answer.is_letter_ci('H')) {
            // Words at random is a variant of the item's own activity, so it carries n and marks
            // the item as visited; the block order below carries 0 and does not.
            return {MenuAction::start, run.menu.random_variant_activity, n};
        }
        if (n == kShuffledItem && answer.is_letter_ci('A')) {
            return {MenuAction::start, run.menu.variant_activity, 0};
        }
        // Any other second key only drops the selection. It is not read as a new choice, so
        // another item's letter has to be typed again.
        blank(run, 24, 1, 80);
        draw_from(run, n);
    }
}

}  // namespace

void set_activity_table(Run& run) {
    // Slots are numbered like the items, from 1. The menu starts activities through this table and
    // not from kItemLayouts, so it has to be filled before main_menu runs.
    for (int n = 1; n <= kItemCount; ++n) {
        run.menu.activities[static_cast<std::size_t>(n)] = kItemLayouts[n - 1].activity;
    }
    run.menu.variant_activity = run_block_order;
    run.menu.random_variant_activity = run_shuffled_words_at_random;
}

// Called at each drawing of the menu. The document gets its own lines back first, in case the last
// activity wrapped them for 40 columns. Choices that last for the run, such as the width and the
// hotkey colours, are not touched.
void reset_activity_state(Run& run) {
    widen_document(run.doc);
    ReadingCursor& r = run.cursor;
    // 0 stands before the first line: next_line adds one before it reads.
    r.line_index = 0;
    r.end_of_document = false;
    PageBuffer& p = run.page;
    p.page_row = 0;
    p.back_to_menu = false;
    p.footer_asked = false;
    p.type_prompt_wanted = false;
    p.saved_this_run = false;
    p.printed_this_run = false;
    p.print_enabled = false;
    p.page_rows_frozen = false;
    // Emptied here because use_page_settings leaves the title alone when an activity names none;
    // the title of the last activity would otherwise remain.
    p.excerpt_title.clear();
    p.type_word = "mot";
    // Nothing of the last activity's page may leak into the next one.
    for (auto& row : p.page_buffer) row.clear();
    p.row_text.clear();
    p.mask_text.clear();
    p.graphics_footer = false;
}

// Each turn draws the menu afresh, so an activity may leave the screen in any state. Only Escape
// on the menu ends the loop, after the closing screen.
void main_menu(Run& run) {
    for (;;) {
        draw_menu(run);
        const Choice choice = wait_for_choice(run);
        if (choice.action == MenuAction::close) {
            closing_screen(run);
            return;
        }
        // Covers both a redraw request and an empty slot in the activity table.
        if (choice.action != MenuAction::start || !choice.activity) continue;
        const ActivityEnd end = choice.activity(run);
        // An activity left before its end is neither marked as visited nor reported.
        if (end != ActivityEnd::done) continue;
        if (choice.item != 0) run.menu.items[static_cast<std::size_t>(choice.item)].visited = true;
        // One activity done: the text is done, for a learning platform.
        run.con.platform().report(con::ActivityReport::done());
    }
}

void use_page_settings(Run& run, const PageSettings& pages) {
    run.page.print_enabled = pages.print_enabled;
    run.page.type_prompt_wanted = pages.type_prompt_wanted;
    // Without a title the current one is kept, so a title chosen on an option screen is not
    // overwritten.
    if (pages.excerpt_title) run.page.excerpt_title = *pages.excerpt_title;
}

// Records title and width in the run before drawing, so that the overload below can draw the same
// frame again without being given them.
void show_activity_frame(Run& run, const ActivityFrame& frame) {
    run.frame.activity_title = frame.activity_title;
    run.frame.narrow_frame = frame.width == FrameWidth::narrow;
    use_page_settings(run, frame.pages);
    show_activity_frame(run);
}

void show_activity_frame(Run& run) {
    con::Console& c = run.con;
    run.cursor.end_of_document = false;
    run.cursor.line_index = 0;
    if (run.display.colour_display) c.set_width(80);
    c.clear_screen();
    write_at(c, 4, 20, colour::LightMagenta, colour::Black,
             run.frame.activity_title + " du document  ");
    c.set_colours(colour::LightCyan);
    c.write_text(run.doc.document_name);
    c.end_line();
    c.set_colours(colour::LightGreen);
    c.move_cursor(6, 1);
    const BoxTexts& b = run.boxes;
    const bool narrow = run.frame.narrow_frame;
    auto line = [&](const std::string& s) {
        c.write_text(s);
        c.end_line();
    };
    // Five rows from row 6: the edge, three sides and the lower edge on row 10. The middle one is
    // row 8, where draw_option writes.
    line(narrow ? b.narrow_top : b.wide_top);
    for (int i = 0; i < 3; ++i) line(narrow ? b.narrow_side : b.wide_side);
    line(narrow ? b.narrow_bottom : b.wide_bottom);
    write_at(c, 14, 15, colour::Yellow, colour::Black,
             text("Taper la lettre signalée    ESCape = Menu général"));
    c.end_line();
    c.set_colours(colour::LightGrey);
}

// The label has to be written first, since the key is painted over one of its letters. key_column
// is a screen column, not a position in the label.
void draw_option(Run& run, const std::string& label, int column, const std::string& key,
                 int key_column) {
    write_at(run.con, 8, column, colour::LightCyan, colour::Black, label);
    write_at(run.con, 8, key_column, run.display.hotkey_fg, run.display.hotkey_bg, key);
    run.con.set_colours(colour::LightGrey, colour::Black);
}

}  // namespace lisorama
