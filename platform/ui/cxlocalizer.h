#pragma once
// TcxLocalizer: the grid pack's translations of its own texts, read from an
// INI-style file with one section per language ("[Español]", then lines
// ResourceName=text). Once active, the grid pack's texts are looked up here.

#include <map>
#include <vector>

#include "platform/ui/uitypes.h"

namespace ui {

class TcxLocalizer : public rtl::TComponent {
public:
    explicit TcxLocalizer(rtl::TComponent* owner) : rtl::TComponent(owner) {}
    ~TcxLocalizer() override;
    const char* ClassName() const override { return "TcxLocalizer"; }

    String FileName;
    // Reads FileName; rtl::Exception naming the line for a file that is
    // not of sections and name=value lines.
    void LoadFromFile();
    int LanguageCount() const { return static_cast<int>(languages_.size()); }
    // 0-based, in the file's order; past the last it is the last.
    int LanguageIndex() const { return language_; }
    void SetLanguageIndex(int index);
    String LanguageName() const;
    bool Active() const { return active_; }
    void SetActive(bool active);

    // The active translation of a text of the grid pack, or the text itself.
    static String Translate(const String& resource, const String& text);

private:
    struct Language {
        String name;
        std::map<String, String> texts;
    };
    std::vector<Language> languages_;
    int language_ = 0;
    bool active_ = false;
};

}  // namespace ui
