#pragma once
// Data-aware controls: each follows one field of a data source's dataset
// through a TFieldDataLink. The control shows the field (its Text while an
// edit has the focus and may change it, its DisplayText otherwise) and
// follows the dataset's scrolling. Typing or clicking first puts the dataset
// into edit state (when the data source allows it, AutoEdit); what the user
// changed is written into the field when the control is left (its exit,
// also the window's ActiveControl being cleared), or when the dataset asks
// its controls for their data (UpdateRecord, Post). A write that fails keeps
// the focus in the control. A control whose field or dataset cannot be
// modified refuses typing and shows as read-only. The lookup combo box
// writes its choice at once.

#include "platform/db/datasource.h"
#include "platform/ui/extctrls.h"

namespace ui {

class TFieldDataLink : public db::TDataLink {
public:
    TFieldDataLink() = default;
    ~TFieldDataLink() override;

    const String& FieldName() const { return fieldName_; }
    void SetFieldName(const String& name);
    // The field of the dataset of that name, while the dataset is open.
    db::TField* Field() const { return field_; }
    bool ReadOnly = false;
    // Neither the control nor the field nor the dataset refuses changes.
    bool CanModify() const;
    // Puts the dataset into edit state when it can; true when editing.
    bool Edit();
    bool Editing() const { return db::TDataLink::Editing() && CanModify(); }
    // The control's value differs from the field's now.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field's value again, dropping what was typed.
    void Reset() { RecordChanged(nullptr); }
    // Writes the control's value into the field when it was changed.
    void UpdateRecord() { UpdateData(); }

    std::function<void()> OnDataChange;     // show the field's value
    std::function<void()> OnUpdateData;     // write the value into the field
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(db::TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    String fieldName_;
    db::TField* field_ = nullptr;
    bool modified_ = false;
};

// DataSource, DataField and Field of a data-aware control.
class TFieldBinding {
public:
    db::TDataSource* DataSource() const { return DataLink.DataSource(); }
    void SetDataSource(db::TDataSource* source) { DataLink.SetDataSource(source); }
    String DataField() const { return DataLink.FieldName(); }
    void SetDataField(const String& name) { DataLink.SetFieldName(name); }
    db::TField* Field() const { return DataLink.Field(); }
    // Shows the field's value again, dropping the user's change.
    void Reset() { DataLink.Reset(); }

protected:
    TFieldDataLink DataLink;
};

// The data-aware behaviour of an edit box (TDBEdit, TDBMemo).
template <class Base>
class TDBEditControl : public Base, public TFieldBinding {
public:
    explicit TDBEditControl(rtl::TComponent* owner);
    void DoEnter() override;
    void DoExit() override;
    bool ViewReadOnly() const override { return !CanEditText(); }

protected:
    void Change() override;
    bool EditCanModify() override;
    bool CanEditText() const override;
    void EditChar(Char key) override;
    int TextLimit() const override;
    // The text the control shows for the field, and how it writes it back.
    virtual String FieldText(db::TField& field, bool editing) const = 0;
    virtual void StoreText(db::TField& field, const String& text) = 0;

private:
    void DataChange();
    bool focused_ = false;
    bool loading_ = false;
};

class TDBEdit : public TDBEditControl<TCustomEdit> {
public:
    using TDBEditControl::TDBEditControl;
    const char* ClassName() const override { return "TDBEdit"; }

protected:
    String FieldText(db::TField& field, bool editing) const override;
    void StoreText(db::TField& field, const String& text) override;
};

class TDBMemo : public TDBEditControl<TMemo> {
public:
    using TDBEditControl::TDBEditControl;
    const char* ClassName() const override { return "TDBMemo"; }

protected:
    String FieldText(db::TField& field, bool editing) const override;
    void StoreText(db::TField& field, const String& text) override;
};

// The grid pack's spin edit bound to a numeric field: an edit that takes
// only digits, a sign and the decimal separator.
class TcxDBSpinEdit : public TDBEditControl<TCustomEdit> {
public:
    using TDBEditControl::TDBEditControl;
    const char* ClassName() const override { return "TcxDBSpinEdit"; }
    // The number shown (0 when empty or not a number).
    double Value() const;

protected:
    String FieldText(db::TField& field, bool editing) const override;
    void StoreText(db::TField& field, const String& text) override;
    void EditChar(Char key) override;
};

class TDBCheckBox : public TCheckBox, public TFieldBinding {
public:
    explicit TDBCheckBox(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBCheckBox"; }
    bool ReadOnly = false;
    // The field texts for the two states; several separated by ";" are all
    // recognised, the first is written. A boolean field uses its own value.
    String ValueChecked = "True";
    String ValueUnchecked = "False";

    void Toggle() override;
    void DoExit() override;
    bool ViewReadOnly() const override { return !DataLink.CanModify(); }

private:
    void DataChange();
    void UpdateData();
};

class TDBRadioGroup : public TRadioGroup, public TFieldBinding {
public:
    explicit TDBRadioGroup(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBRadioGroup"; }
    bool ReadOnly = false;
    // The field value of each item; the items' own texts when empty.
    rtl::TStringList Values;
    // The value of the chosen item ("" for none).
    String Value() const;

    void SelectItem(int index) override;
    void Click() override;
    void DoExit() override;
    bool ViewReadOnly() const override { return !DataLink.CanModify(); }

private:
    void DataChange();
    bool loading_ = false;
};

class TDBComboBox : public TComboBox, public TFieldBinding {
public:
    explicit TDBComboBox(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBComboBox"; }
    bool ReadOnly = false;
    void DoExit() override;
    bool ViewReadOnly() const override { return !CanEditText(); }

protected:
    void Change() override;
    bool EditCanModify() override;
    bool CanEditText() const override { return !ReadOnly && DataLink.CanModify(); }

private:
    void DataChange();
    bool loading_ = false;
};

// Shows, for the key in its field, the ListField of the ListSource record
// whose KeyField holds that key; choosing a text writes its key.
class TDBLookupComboBox : public TWinControl, public TFieldBinding {
public:
    explicit TDBLookupComboBox(rtl::TComponent* owner);
    ~TDBLookupComboBox() override;
    const char* ClassName() const override { return "TDBLookupComboBox"; }
    bool ReadOnly = false;
    String KeyField;
    String ListField;
    db::TDataSource* ListSource() const { return listSource_; }
    void SetListSource(db::TDataSource* source);

    Variant KeyValue() const;
    String Text() const;
    // Runs before the list drops down, so that it can be read again.
    TNotifyEvent OnDropDown;
    void DropDown() {
        if (OnDropDown) OnDropDown(this);
    }
    // The user's choice of the list record whose ListField is Text; false
    // when no record has it or the field cannot be changed.
    bool SelectText(const String& text);

    String ViewText() const override;
    bool ViewReadOnly() const override { return ReadOnly || !DataLink.CanModify(); }

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    db::TDataSource* listSource_ = nullptr;
};

class TDBText : public TGraphicControl, public TFieldBinding {
public:
    explicit TDBText(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBText"; }
    TAlignment Alignment = taLeftJustify;
    String ViewText() const override;
};

class TDBImage : public TWinControl, public TFieldBinding {
public:
    explicit TDBImage(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBImage"; }
    bool ReadOnly = false;
    bool Stretch = false;
    bool Proportional = false;
    // The field's bytes.
    TPicture Picture() const;
    String ViewText() const override;
};

enum class TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using enum TNavigateBtn;
using TNavButtonSet = TSet<TNavigateBtn>;

class TDBNavigator : public TWinControl {
public:
    explicit TDBNavigator(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBNavigator"; }
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    TNavButtonSet VisibleButtons{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete,
                                 nbEdit, nbPost, nbCancel, nbRefresh};
    // Deleting asks "Excluir o registro?" first.
    bool ConfirmDelete = true;
    bool MouseFocusable() const override { return false; }
    // Runs after a button's action.
    std::function<void(rtl::TComponent* Sender, TNavigateBtn Button)> OnClick;
    // What a click on a button does.
    void BtnClick(TNavigateBtn button);
    String ViewText() const override;

private:
    db::TDataLink link_;
};

// A grid of panels, one per record of its data source, each showing the
// same data-aware controls. Here the controls show the current record, as
// the panel that has the focus does; RowCount only says how many panels
// show at once.
class TDBCtrlGrid : public TWinControl {
public:
    explicit TDBCtrlGrid(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDBCtrlGrid"; }
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    int RowCount = 3;
    bool MouseFocusable() const override { return false; }

private:
    db::TDataLink link_;
};

}  // namespace ui
