/*
 * Parses a translation file into one map of resource names to texts per language, keeps the chosen
 * language index within range, and serves lookups through a single module-wide active localizer.
 * SetActive registers the instance that Translate reads, and deactivation or destruction
 * unregisters it, so Translate returns the given text when none is active or nothing is loaded.
 */
#include "platform/ui/cxlocalizer.h"

#include <algorithm>
#include <fstream>

namespace ui {

namespace {
const TcxLocalizer* g_active = nullptr;
}

TcxLocalizer::~TcxLocalizer() {
    if (g_active == this) g_active = nullptr;
}

void TcxLocalizer::LoadFromFile() {
    std::ifstream in(FileName);
    if (!in) throw rtl::Exception("Não foi possível abrir o arquivo " + FileName);
    std::vector<Language> languages;
    String line;
    // Number counts every line read, blank and comment lines included, so the error names the
    // file's own line.
    for (int number = 1; std::getline(in, line); ++number) {
        line = rtl::Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            languages.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        size_t eq = line.find('=');
        // A name=value line before any section header has no language to join, so it fails like a
        // line without '='.
        if (eq == String::npos || languages.empty())
            throw rtl::Exception("Arquivo de tradução inválido: " + FileName + ", linha " + std::to_string(number));
        languages.back().texts[rtl::Trim(line.substr(0, eq))] = line.substr(eq + 1);
    }
    // Languages are replaced only once the whole file parses, so a failing load keeps the previous
    // ones.
    languages_ = std::move(languages);
    // Re-clamps the current index to the new count: index 3 with two languages becomes 1.
    SetLanguageIndex(language_);
}

void TcxLocalizer::SetLanguageIndex(int index) {
    language_ = languages_.empty() ? 0 : std::clamp(index, 0, LanguageCount() - 1);
}

String TcxLocalizer::LanguageName() const { return languages_.empty() ? String() : languages_[size_t(language_)].name; }

void TcxLocalizer::SetActive(bool active) {
    active_ = active;
    if (active)
        g_active = this;
    else if (g_active == this)
        g_active = nullptr;
}

String TcxLocalizer::Translate(const String& resource, const String& text) {
    if (!g_active || g_active->languages_.empty()) return text;
    const auto& texts = g_active->languages_[size_t(g_active->language_)].texts;
    auto it = texts.find(resource);
    return it == texts.end() ? text : it->second;
}

}  // namespace ui
