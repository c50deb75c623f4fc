// The reading program in a web page: on the document the page was asked to
// open (one file, or several to choose from), or on its built-in fable. Of
// files opened together, the page asks it which are documents.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/text_file.h"
#include "console/web.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/program.h"

// Which of the files opened together (names one a line) are documents:
// "document" or "autre", one a line, in their order. The answer stays until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pc_opened_roles(const char* /*folder*/,
                                                            const char* names) {
    static std::string answer;
    answer.clear();
    for (const bool document : lisorama::opened_documents(con::web_lines(names))) {
        answer += document ? "document" : "autre";
        answer += '\n';
    }
    return answer.c_str();
}

int main() {
    auto platform = con::make_web_platform("lisorama");
    con::Console console(*platform);
    const con::WebOpening opening = con::web_opening();
    std::optional<lisorama::OpenedDocument> document;
    if (opening.folder) {
        const con::Outcome<std::vector<std::string>> listed =
            lisorama::list_documents(opening.path);
        if (!listed) {
            con::web_refuse(listed.message());
        } else {
            lisorama::run_folder(console, opening.path, *listed, "");
            return 0;
        }
    } else if (!opening.path.empty()) {
        con::Outcome<lisorama::OpenedDocument> load =
            lisorama::load_document_file(opening.path, "", con::base_name(opening.path));
        if (load)
            document = std::move(*load);
        else
            con::web_refuse(load.message());
    }
    lisorama::run_program(console, document ? &*document : nullptr);
    return 0;
}
