/*
 * Applies the translation tables to the windows' components and answers string-table lookups in
 * the active language. The dispatcher keeps a list of its TsiLang followers and pushes each
 * language change to them. Each TsiLang records a property's design text the first time it
 * overwrites it, so that the design text can be restored. Every text lookup falls back from the
 * active language to language 1, and from there to the recorded design text.
 */
#include "platform/i18n/silang.h"

#include <algorithm>

#include "platform/ui/uitypes.h"

namespace i18n {

namespace {

// The text of a language, or "" when the entry has none for it.
const String& TextIn(const std::vector<String>& texts, int language) {
    static const String kNone;
    // Languages are 1-based, so language 2 reads texts[1]. A language past the entry's texts, or
    // below 1, yields the static empty string, and the returned reference stays valid after the
    // call.
    return language >= 1 && size_t(language) <= texts.size() ? texts[size_t(language - 1)] : kNone;
}

}  // namespace

TTranslationTable::TTranslationTable(std::initializer_list<TTranslation> properties,
                                     std::initializer_list<TStringTranslation> strings)
    : properties_(properties) {
    // emplace keeps the first entry when two strings share an id.
    for (const TStringTranslation& s : strings) strings_.emplace(s.Id, s.Texts);
}

const std::vector<String>* TTranslationTable::FindString(std::string_view id) const {
    auto it = strings_.find(id);
    return it == strings_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- dispatcher

TsiLangDispatcher::TsiLangDispatcher(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TsiLangDispatcher::~TsiLangDispatcher() {
    // SetDispatcher(nullptr) erases the follower from followers_, so the loop runs over a copy and
    // is not disturbed by those erasures.
    for (TsiLang* follower : std::vector<TsiLang*>(followers_)) follower->SetDispatcher(nullptr);
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    if (language < 1 || language > NumOfLanguages())
        throw rtl::EListError("Índice de idioma fora dos limites (" + std::to_string(language) + ")");
    // A repeated language does nothing, and OnChangeLanguage is not called.
    if (language == activeLanguage_) return;
    activeLanguage_ = language;
    // Followers switch before OnChangeLanguage fires, so the handler sees translated windows.
    for (TsiLang* follower : std::vector<TsiLang*>(followers_)) follower->SetActiveLanguage(language);
    if (OnChangeLanguage) OnChangeLanguage(this);
}

// ---------------------------------------------------------------- TsiLang

TsiLang::TsiLang(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TsiLang::~TsiLang() { SetDispatcher(nullptr); }

void TsiLang::SetTranslations(const TTranslationTable* table) {
    table_ = table;
    design_.clear();
    captured_.clear();
    // The captured design texts belong to the old table and are dropped. Language 1 shows the
    // design texts already, so nothing is applied then.
    if (activeLanguage_ != 1) Apply();
}

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher) {
    if (dispatcher == dispatcher_) return;
    if (dispatcher_) {
        std::erase(dispatcher_->followers_, this);
        // FreeNotification makes the dispatcher call Notification when it is freed. It is undone
        // here so that a dispatcher no longer followed does not notify this component.
        dispatcher_->RemoveFreeNotification(this);
    }
    dispatcher_ = dispatcher;
    if (!dispatcher_) return;
    dispatcher_->followers_.push_back(this);
    dispatcher_->FreeNotification(this);
    // Takes the dispatcher's language at once. This goes through Apply only when the language
    // differs from the current one.
    SetActiveLanguage(dispatcher_->ActiveLanguage());
}

void TsiLang::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    // A dispatcher being freed is forgotten without touching its followers_, since that list goes
    // away with it.
    if (operation == rtl::TOperation::opRemove && component == dispatcher_) dispatcher_ = nullptr;
}

void TsiLang::SetActiveLanguage(int language) {
    if (language == activeLanguage_) return;
    activeLanguage_ = language;
    Apply();
}

void TsiLang::Apply() {
    // Component names are looked up in the owner window, so nothing is applied until both the
    // table and the owner exist.
    if (!table_ || !Owner()) return;
    const auto& entries = table_->Properties();
    design_.resize(entries.size());
    captured_.resize(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const TTranslation& entry = entries[i];
        rtl::TComponent* target = rtl::SameText(Owner()->Name(), entry.Component) ? Owner()
                                                                                 : Owner()->FindComponent(entry.Component);
        auto* props = dynamic_cast<ui::TTextProperties*>(target);
        if (!props) continue;
        // The design text is read only before the first write, so a later language switch never
        // records a translated text as the design. A failed read is retried on the next Apply.
        if (!captured_[i]) captured_[i] = props->GetTextProperty(entry.Property, design_[i]);
        String text = TextIn(entry.Texts, activeLanguage_);
        // An empty text falls back to language 1's text and then to the captured design text. With
        // language 1 and an empty text, this restores the design text.
        if (text.empty()) text = TextIn(entry.Texts, 1);
        if (text.empty()) text = design_[i];
        props->SetTextProperty(entry.Property, text);
    }
}

String TsiLang::GetText(std::string_view id) const {
    const std::vector<String>* texts = table_ ? table_->FindString(id) : nullptr;
    if (!texts) return "";
    const String& text = TextIn(*texts, activeLanguage_);
    // Falls back to language 1 only. Unlike Apply, there is no captured design text for
    // string-table entries.
    return text.empty() ? TextIn(*texts, 1) : text;
}

}  // namespace i18n
