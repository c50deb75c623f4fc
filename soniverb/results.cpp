#include "soniverb/results.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "console/cp437.h"
#include "console/files.h"

namespace soniverb {

const char* const kDefaultResultsFile = "soniverb-resultats.csv";

namespace {

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

// 3 as "3", 2.5 as "2.5".
std::string decimal(double x) {
    if (x == std::floor(x)) return std::to_string(static_cast<long long>(x));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", x);
    return buffer;
}

}  // namespace

std::string iso_local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[8];
    std::strftime(zone, sizeof zone, "%z", &local);  // +0100
    std::string out = stamp;
    const std::string z = zone;
    if (z.size() == 5) out += z.substr(0, 3) + ":" + z.substr(3);
    return out;
}

std::string result_header() {
    return con::cp437(
        "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,"
        "pourcentage,mots de l'exercice,mots atteints");
}

std::string result_line(const SessionResult& r) {
    std::string line;
    line += csv_field(r.when) + ",";
    line += csv_field(r.learner) + ",";
    line += csv_field(r.exercise) + ",";
    line += (r.test_mode ? std::string("test") : con::cp437("entraînement")) + ",";
    line += std::to_string(r.tries) + ",";
    line += std::to_string(r.seconds) + ",";
    line += std::to_string(r.words) + ",";
    line += decimal(r.words - r.failures) + ",";
    line += decimal(r.failures) + ",";
    line += std::to_string(r.percentage) + ",";
    line += std::to_string(r.exercise_words) + ",";
    line += std::to_string(r.words_reached);
    return line;
}

bool append_result(const std::string& path, const SessionResult& r) {
    std::error_code ec;
    const bool fresh =
        !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    con::AppendFile file;
    if (!file.open(path)) return false;
    if (fresh && !file.write(result_header() + "\r\n")) return false;
    if (!file.write(result_line(r) + "\r\n")) return false;
    return file.close();
}

}  // namespace soniverb
