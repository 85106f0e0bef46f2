#pragma once
// Translations of the windows. The language dispatcher holds the active
// language (1 Portuguese, 2 Spanish, 3 English) and tells every translation
// component that follows it when the language changes; each window's
// translation component (TsiLang) then writes its window's texts in that
// language: captions, hints, texts of menu items, grid column captions,
// each addressed by component name and property, and reads its own string
// table (IDS_0, IDS_1...) in the active language.
//
// Portuguese is the language the windows are designed in: switching back to
// 1 gives every translated property its design text again.
//
// A window class declares its translations once, as a function-local
// static TTranslationTable of its unit; every instance of the class shares
// it, and a language switch only looks entries up.

#include <map>
#include <string_view>
#include <vector>

#include "platform/rtl/rtl.h"

namespace i18n {

using rtl::String;

// One property of one component in every language, the design text first;
// an empty text means "the design text" in that language.
struct TTranslation {
    String Component;  // the component's name; the window's own name for the window
    String Property;   // "Caption", "Hint", "Items", "Columns[0].Title.Caption"...
    std::vector<String> Texts;
};

// One text of the string table in every language.
struct TStringTranslation {
    String Id;
    std::vector<String> Texts;
};

class TTranslationTable {
public:
    TTranslationTable(std::initializer_list<TTranslation> properties,
                      std::initializer_list<TStringTranslation> strings = {});
    const std::vector<TTranslation>& Properties() const { return properties_; }
    // The texts of a string, nullptr when the table has no such id.
    const std::vector<String>* FindString(std::string_view id) const;

private:
    std::vector<TTranslation> properties_;
    std::map<String, std::vector<String>, std::less<>> strings_;
};

class TsiLang;

class TsiLangDispatcher : public rtl::TComponent {
public:
    explicit TsiLangDispatcher(rtl::TComponent* owner = nullptr);
    ~TsiLangDispatcher() override;
    const char* ClassName() const override { return "TsiLangDispatcher"; }

    int NumOfLanguages() const { return LangNames.Count(); }
    rtl::TStringList LangNames{"Português", "Español", "English"};
    int ActiveLanguage() const { return activeLanguage_; }
    // 1-based; every translation component that follows the dispatcher
    // switches too. EListError for a language it does not have.
    void SetActiveLanguage(int language);
    std::function<void(rtl::TComponent* Sender)> OnChangeLanguage;

private:
    friend class TsiLang;
    std::vector<TsiLang*> followers_;
    int activeLanguage_ = 1;
};

class TsiLang : public rtl::TComponent {
public:
    explicit TsiLang(rtl::TComponent* owner);
    ~TsiLang() override;
    const char* ClassName() const override { return "TsiLang"; }

    // The table of the owner window's class; it must outlive the component.
    void SetTranslations(const TTranslationTable* table);
    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }
    // Follows the dispatcher and takes its language at once, so it is set
    // once the window's components exist.
    void SetDispatcher(TsiLangDispatcher* dispatcher);

    int ActiveLanguage() const { return activeLanguage_; }
    void SetActiveLanguage(int language);
    // The string table's text in the active language (the design text when
    // that language has none); "" for an unknown id.
    String GetText(std::string_view id) const;

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    void Apply();
    const TTranslationTable* table_ = nullptr;
    TsiLangDispatcher* dispatcher_ = nullptr;
    int activeLanguage_ = 1;
    // The texts the window had before its first translation, per entry.
    std::vector<String> design_;
    std::vector<bool> captured_;
};

}  // namespace i18n
