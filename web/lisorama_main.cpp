// The reading program in a web page: on the document the page was asked to
// open (one file, or several to choose from), or on its built-in fable.
#include <optional>

#include "console/console.h"
#include "console/text_file.h"
#include "console/web.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/program.h"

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
