/*
 * Implements the field binding behind the data-aware controls and the controls themselves.
 * TFieldDataLink looks up its named field again when the dataset opens or closes or the name
 * changes, and passes the dataset's notifications on to the control through callbacks. Each
 * control sets OnDataChange to show the field again and OnUpdateData to write its value back. A
 * user change first calls DataLink.Edit, then Modified; the write happens only when UpdateData
 * finds the link marked modified, as DoExit's UpdateRecord does. A loading_ flag around the
 * control's own redisplay keeps that text change from counting as the user's.
 */
#include "platform/ui/dbcontrols.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace ui {

namespace {

// Whether Text is one of the ";"-separated values, without regard to case.
bool ValueMatch(const String& values, const String& text) {
    // Each pass compares the piece from start up to the next ";" (or to the end, since substr
    // clamps the huge count). Example: values "S;Sim", text "sim": "S" fails, start becomes 2,
    // "Sim" matches.
    size_t start = 0;
    for (;;) {
        size_t end = values.find(';', start);
        if (rtl::AnsiSameText(values.substr(start, end - start), text)) return true;
        if (end == String::npos) return false;
        start = end + 1;
    }
}

// Without a ";" the whole string is returned, because npos as a count reaches the end.
String FirstValue(const String& values) { return values.substr(0, values.find(';')); }

}  // namespace

// ---------------------------------------------------------------- TFieldDataLink

TFieldDataLink::~TFieldDataLink() {
    // The control is going: it hears nothing more.
    OnDataChange = OnUpdateData = OnEditingChange = OnActiveChange = nullptr;
    SetDataSource(nullptr);
}

void TFieldDataLink::SetFieldName(const String& name) {
    // An unchanged name returns early, so no refresh happens and a pending change is kept.
    if (name == fieldName_) return;
    fieldName_ = name;
    UpdateField();
}

void TFieldDataLink::UpdateField() {
    // The field is looked up only while the link is active and a name is set; otherwise it is
    // nullptr.
    field_ = Active() && !fieldName_.empty() ? DataSet()->FieldByName(fieldName_) : nullptr;
    // A pending change belonged to the old field, so it is dropped before the control is told to
    // refresh its editing state and its text.
    modified_ = false;
    if (OnEditingChange) OnEditingChange();
    if (OnDataChange) OnDataChange();
}

bool TFieldDataLink::CanModify() const {
    // Every check must pass; field_ is tested before it is dereferenced.
    return !ReadOnly && field_ && !field_->ReadOnly && DataSet() && DataSet()->CanModify();
}

bool TFieldDataLink::Edit() {
    // Returns Editing(), which also requires CanModify, so a read-only link reports false even
    // while the dataset is already in edit state.
    if (CanModify()) db::TDataLink::Edit();
    return Editing();
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
    if (OnActiveChange) OnActiveChange();
}

void TFieldDataLink::EditingChanged() {
    if (OnEditingChange) OnEditingChange();
}

// A null field means the whole record changed (Reset passes nullptr). A change to another field is
// ignored.
void TFieldDataLink::RecordChanged(db::TField* field) {
    if (field && field != field_) return;
    if (OnDataChange) OnDataChange();
    modified_ = false;
}

void TFieldDataLink::UpdateData() {
    if (!modified_) return;
    // If OnUpdateData throws, the flag below is not cleared, so the next UpdateRecord tries the
    // write again.
    if (field_ && OnUpdateData) OnUpdateData();
    modified_ = false;
}

// ---------------------------------------------------------------- edits

template <class Base>
TDBEditControl<Base>::TDBEditControl(rtl::TComponent* owner) : Base(owner) {
    DataLink.OnDataChange = [this] { DataChange(); };
    // this-> is needed because Text comes from the dependent base.
    DataLink.OnUpdateData = [this] { StoreText(*DataLink.Field(), this->Text()); };
}

template <class Base>
void TDBEditControl<Base>::DataChange() {
    // SetText fires Change; loading_ keeps that from marking the link modified. The catch clears
    // the flag before rethrowing, so a failing FieldText cannot leave later typing unrecorded.
    loading_ = true;
    db::TField* field = DataLink.Field();
    try {
        // The editable form (Text) is shown only while focused and modifiable; otherwise
        // DisplayText is shown.
        this->SetText(field ? FieldText(*field, focused_ && DataLink.CanModify()) : String());
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

template <class Base>
void TDBEditControl<Base>::Change() {
    if (!loading_) DataLink.Modified();
    Base::Change();
}

template <class Base>
bool TDBEditControl<Base>::CanEditText() const {
    return !this->ReadOnly && DataLink.CanModify() && (DataLink.Editing() || DataSource()->AutoEdit);
}

template <class Base>
bool TDBEditControl<Base>::EditCanModify() {
    // The control's ReadOnly is copied into the link so that Edit's CanModify sees it.
    DataLink.ReadOnly = this->ReadOnly;
    return DataLink.Edit();
}

template <class Base>
int TDBEditControl<Base>::TextLimit() const {
    db::TField* field = DataLink.Field();
    // With MaxLength 0 a string field limits the text to its Size (for example 30); otherwise
    // MaxLength is used as is.
    if (this->MaxLength == 0 && field && field->DataType() == db::ftString) return field->Size;
    return this->MaxLength;
}

template <class Base>
void TDBEditControl<Base>::EditChar(Char key) {
    if (key == 27) {
        // Esc gives the field's value back.
        DataLink.Reset();
        // Reset also clears the modified flag, so nothing is written on exit.
        this->SelectAll();
        return;
    }
    Base::EditChar(key);
}

template <class Base>
void TDBEditControl<Base>::DoEnter() {
    // focused_ is set before DataChange so the editable Text is shown. Redisplay is skipped when
    // the link is modified, so pending typing is not overwritten.
    focused_ = true;
    if (!DataLink.IsModified()) DataChange();
    Base::DoEnter();
}

template <class Base>
void TDBEditControl<Base>::DoExit() {
    try {
        // On failure the text is selected and the exception propagates before focused_ is cleared
        // and Base::DoExit runs, so the control stays in its focused state.
        DataLink.UpdateRecord();
    } catch (...) {
        this->SelectAll();
        throw;
    }
    focused_ = false;
    DataChange();
    Base::DoExit();
}

// The member templates are defined in this file, so each base used by the edit classes is
// instantiated here.
template class TDBEditControl<TCustomEdit>;
template class TDBEditControl<TMemo>;

String TDBEdit::FieldText(db::TField& field, bool editing) const { return editing ? field.Text() : field.DisplayText(); }

void TDBEdit::StoreText(db::TField& field, const String& text) { field.SetText(text); }

// A memo shows and writes AsString whether or not it is editing.
String TDBMemo::FieldText(db::TField& field, bool) const { return field.AsString(); }

void TDBMemo::StoreText(db::TField& field, const String& text) { field.SetAsString(text); }

double TcxDBSpinEdit::Value() const { return rtl::StrToFloatDef(Text(), 0); }

String TcxDBSpinEdit::FieldText(db::TField& field, bool editing) const {
    return editing ? field.Text() : field.DisplayText();
}

void TcxDBSpinEdit::StoreText(db::TField& field, const String& text) { field.SetText(text); }

void TcxDBSpinEdit::EditChar(Char key) {
    // Characters below 32, such as Backspace and Esc, pass on to the base. Example: 'a' beeps,
    // while '5' or the locale's decimal separator is typed.
    const bool numeric = (key >= '0' && key <= '9') || key == '-' || key == '+' ||
                         key == Char(rtl::FormatSettings().DecimalSeparator);
    if (key >= 32 && !numeric) {
        Beep();
        return;
    }
    TDBEditControl::EditChar(key);
}

// ---------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(rtl::TComponent* owner) : TCheckBox(owner) {
    DataLink.OnDataChange = [this] { DataChange(); };
    DataLink.OnUpdateData = [this] { UpdateData(); };
}

void TDBCheckBox::DataChange() {
    db::TField* field = DataLink.Field();
    // No field leaves the box unchecked. A null field shows grayed. A text matching neither list
    // also shows grayed: with ValueChecked "S;Sim", "sim" checks the box and "X" grays it.
    TCheckBoxState state = cbUnchecked;
    if (field) {
        if (field->IsNull())
            state = cbGrayed;
        else if (field->DataType() == db::ftBoolean)
            state = field->AsBoolean() ? cbChecked : cbUnchecked;
        else
            state = ValueMatch(ValueChecked, field->Text()) ? cbChecked
                    : ValueMatch(ValueUnchecked, field->Text()) ? cbUnchecked
                                                                : cbGrayed;
    }
    SetState(state);
}

void TDBCheckBox::UpdateData() {
    db::TField* field = DataLink.Field();
    // OnUpdateData runs only when the link has a field, so field is not null here. Grayed writes a
    // null, and a text field gets the first listed value, for example "N" from "N;Nao".
    if (State() == cbGrayed)
        field->Clear();
    else if (field->DataType() == db::ftBoolean)
        field->SetAsBoolean(Checked());
    else
        field->SetText(FirstValue(Checked() ? ValueChecked : ValueUnchecked));
}

void TDBCheckBox::Toggle() {
    DataLink.ReadOnly = ReadOnly;
    // When the dataset cannot be put into edit state, the click changes nothing. Otherwise
    // Modified makes the exit write the new state.
    if (!DataLink.Edit()) return;
    TCheckBox::Toggle();
    DataLink.Modified();
}

void TDBCheckBox::DoExit() {
    DataLink.UpdateRecord();
    TCheckBox::DoExit();
}

// ---------------------------------------------------------------- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(rtl::TComponent* owner) : TRadioGroup(owner) {
    DataLink.OnDataChange = [this] { DataChange(); };
    DataLink.OnUpdateData = [this] { DataLink.Field()->SetText(Value()); };
}

// An item beyond the end of Values gives "": with Values {"M","F"}, item 2 yields "".
String TDBRadioGroup::Value() const {
    const int i = ItemIndex();
    if (i < 0) return "";
    return Values.Count() > 0 ? (i < Values.Count() ? Values[i] : String()) : Items[i];
}

void TDBRadioGroup::DataChange() {
    db::TField* field = DataLink.Field();
    const String value = field ? field->Text() : String();
    const rtl::TStrings& keys = Values.Count() > 0 ? static_cast<const rtl::TStrings&>(Values) : Items;
    int index = -1;
    // The first case-insensitive match wins; with no match the index is -1 and no item is
    // selected. Example: "f" with Values {"M","F"} selects item 1.
    for (int i = 0; i < keys.Count() && index < 0; ++i)
        if (rtl::AnsiSameText(keys[i], value)) index = i;
    // loading_ keeps this programmatic selection from reaching Click.
    loading_ = true;
    SetItemIndex(index);
    loading_ = false;
}

void TDBRadioGroup::SelectItem(int index) {
    DataLink.ReadOnly = ReadOnly;
    // A disabled item, or a dataset that will not edit, leaves the selection as it was.
    if (!ItemEnabled(index) || !DataLink.Edit()) return;
    TRadioGroup::SelectItem(index);
    DataLink.Modified();
}

void TDBRadioGroup::Click() {
    if (!loading_) TRadioGroup::Click();
}

void TDBRadioGroup::DoExit() {
    DataLink.UpdateRecord();
    TRadioGroup::DoExit();
}

// ---------------------------------------------------------------- TDBComboBox

TDBComboBox::TDBComboBox(rtl::TComponent* owner) : TComboBox(owner) {
    DataLink.OnDataChange = [this] { DataChange(); };
    DataLink.OnUpdateData = [this] { DataLink.Field()->SetText(Text()); };
}

void TDBComboBox::DataChange() {
    // As in the edits, loading_ keeps the redisplay from marking the link modified.
    loading_ = true;
    SetText(Field() ? Field()->Text() : String());
    loading_ = false;
}

void TDBComboBox::Change() {
    if (!loading_) DataLink.Modified();
    TComboBox::Change();
}

bool TDBComboBox::EditCanModify() {
    DataLink.ReadOnly = ReadOnly;
    return DataLink.Edit();
}

void TDBComboBox::DoExit() {
    DataLink.UpdateRecord();
    TComboBox::DoExit();
}

// ---------------------------------------------------------------- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 145;
    Height = 21;
    Color = clWindow;
}

TDBLookupComboBox::~TDBLookupComboBox() { SetListSource(nullptr); }

void TDBLookupComboBox::SetListSource(db::TDataSource* source) {
    if (source == listSource_) return;
    // Free notification is moved to the new source so that Notification can drop the pointer when
    // a source is destroyed; the destructor unregisters it through this method.
    if (listSource_) listSource_->RemoveFreeNotification(this);
    listSource_ = source;
    if (listSource_) listSource_->FreeNotification(this);
}

void TDBLookupComboBox::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == listSource_) listSource_ = nullptr;
}

Variant TDBLookupComboBox::KeyValue() const { return Field() ? Field()->Value() : rtl::Null; }

String TDBLookupComboBox::Text() const {
    db::TDataSet* list = listSource_ ? listSource_->DataSet() : nullptr;
    const Variant key = KeyValue();
    // The text is empty while the list is missing or closed, the key is null, or the list is not
    // browsing (for example while it is in insert state).
    if (!list || !list->Active() || key.IsNull() || list->State() != db::dsBrowse) return "";
    return rtl::VarToStr(list->Lookup(KeyField, {key}, ListField));
}

bool TDBLookupComboBox::SelectText(const String& text) {
    db::TDataSet* list = listSource_ ? listSource_->DataSet() : nullptr;
    if (!list || !list->Active() || list->State() != db::dsBrowse) return false;
    // The reverse lookup searches ListField for the text and reads KeyField. The key is written
    // straight into the field, without Modified or an exit.
    const Variant key = list->Lookup(ListField, {Variant(text)}, KeyField);
    DataLink.ReadOnly = ReadOnly;
    if (key.IsNull() || !DataLink.Edit()) return false;
    Field()->SetValue(key);
    Click();
    return true;
}

String TDBLookupComboBox::ViewText() const { return "\"" + Text() + "\""; }

// ---------------------------------------------------------------- TDBText, TDBImage

TDBText::TDBText(rtl::TComponent* owner) : TGraphicControl(owner) {
    Width = 65;
    Height = 17;
}

String TDBText::ViewText() const { return "\"" + (Field() ? Field()->DisplayText() : String()) + "\""; }

TDBImage::TDBImage(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 105;
    Height = 105;
}

TPicture TDBImage::Picture() const {
    TPicture picture;
    // A null field gives an empty picture; otherwise the field's bytes come as AsString.
    if (Field() && !Field()->IsNull()) picture.Data = Field()->AsString();
    return picture;
}

String TDBImage::ViewText() const { return DescribePicture(Picture()); }

// ---------------------------------------------------------------- TDBNavigator

TDBNavigator::TDBNavigator(rtl::TComponent* owner) : TWinControl(owner) {
    Width = 240;
    Height = 25;
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    db::TDataSet* ds = link_.DataSet();
    // Without an open dataset nothing happens, and OnClick does not run either.
    if (!ds || !link_.Active()) return;
    switch (button) {
        case nbFirst: ds->First(); break;
        case nbPrior: ds->Prior(); break;
        case nbNext: ds->Next(); break;
        case nbLast: ds->Last(); break;
        case nbInsert: ds->Insert(); break;
        case nbDelete:
            // Deletion happens only on mrOk, but OnClick still runs after a refusal. nbRefresh has
            // no action of its own.
            if (!ConfirmDelete || MessageDlg("Excluir o registro?", mtConfirmation, mbOKCancel, 0) == mrOk) ds->Delete();
            break;
        case nbEdit: ds->Edit(); break;
        case nbPost: ds->Post(); break;
        case nbCancel: ds->Cancel(); break;
        case nbRefresh: break;
    }
    if (OnClick) OnClick(this, button);
}

String TDBNavigator::ViewText() const {
    static constexpr const char* kNames[] = {"First", "Prior", "Next", "Last", "Insert",
                                             "Delete", "Edit", "Post", "Cancel", "Refresh"};
    String text;
    // kNames follows the enum order, so i names button i. Example: only First and Next visible
    // gives "[First] [Next]".
    for (int i = 0; i < 10; ++i)
        if (VisibleButtons.Contains(TNavigateBtn(i))) text += (text.empty() ? "[" : " [") + String(kNames[i]) + "]";
    return text;
}

TDBCtrlGrid::TDBCtrlGrid(rtl::TComponent* owner) : TWinControl(owner) {
    Width = 200;
    Height = 200;
}

}  // namespace ui
