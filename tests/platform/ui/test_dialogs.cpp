/*
 * Tests the scripted dialog layer. A TScript lists the expected message boxes, input boxes, file
 * and printer dialogs and windows, with their answers. The dialog functions consume those
 * expectations in order, record each request in Shown() and raise ETestFailure on a mismatch.
 * TCaughtFailures collects the failure messages from inside a script's scope, including
 * expectations still unmet when the script ends. Other tests pin the Portuguese captions, the
 * mapping of MessageBox flags, default file extensions, the full stop added to unhandled error
 * messages and the default answers given when no script is active.
 */
#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::test::TScript;
using uitest::TCaughtFailures;

TEST(UiDialogs, AScriptAnswersTheDialogsInOrderAndRecordsThem) {
    TScript script;
    // Expectations are matched in the order they are listed, each by its kind and text.
    script.Message("Deseja excluir registro?").Answer(mrYes);
    script.Input("Valor Inicial").Answer("01/01/2024");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrCancel);
    script.SaveFile().Answer("/tmp/lista.xlsx");
    // Cancel makes the printer setup dialog's Execute return false.
    script.PrinterSetup().Cancel();

    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo, 0), mrYes);
    EXPECT_EQ(InputBox("Valor Inicial", "", "x"), "01/01/2024");
    EXPECT_EQ(MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
    TSaveDialog save(nullptr);
    save.FileName = "lista";
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/tmp/lista.xlsx");
    TPrinterSetupDialog setup(nullptr);
    EXPECT_FALSE(setup.Execute());

    // Each request is recorded as it was asked. The message caption comes from its type, the input
    // box keeps its default "x", and the save dialog keeps its initial file name "lista".
    const auto& shown = script.Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].Request.Caption, "Confirmação");
    EXPECT_EQ(shown[0].Request.Type, mtConfirmation);
    EXPECT_TRUE(shown[0].Request.Buttons == mbYesNo);
    EXPECT_EQ(shown[0].Request.DefaultButton, mbYes);
    EXPECT_EQ(shown[1].Request.Kind, dkInput);
    EXPECT_EQ(shown[1].Request.Value, "x");
    EXPECT_EQ(shown[3].Request.Value, "lista");
}

// The desktop's words on the dialogs are the users' Portuguese ones.
TEST(UiDialogs, TheDialogsWordsAreInTheUsersLanguage) {
    // Every button's caption in Portuguese, checked one by one.
    const std::pair<TMsgDlgBtn, const char*> botoes[] = {
        {mbYes, "Sim"},         {mbNo, "Não"},          {mbOK, "OK"},
        {mbCancel, "Cancelar"}, {mbAbort, "Abortar"},   {mbRetry, "Repetir"},
        {mbIgnore, "Ignorar"},  {mbAll, "Todos"},       {mbNoToAll, "Não para todos"},
        {mbYesToAll, "Sim para todos"}, {mbHelp, "Ajuda"}, {mbClose, "Fechar"},
    };
    for (const auto& [botao, texto] : botoes) EXPECT_STREQ(ButtonCaption(botao), texto);
    const std::pair<TMsgDlgType, const char*> tipos[] = {
        {mtWarning, "Aviso"}, {mtError, "Erro"}, {mtInformation, "Informação"}, {mtConfirmation, "Confirmação"}};
    for (const auto& [tipo, titulo] : tipos) EXPECT_EQ(DialogCaption(tipo), titulo);

    // A dialog without a title of its own says what it does.
    TOpenDialog open(nullptr), openTitled(nullptr);
    TSaveDialog save(nullptr), saveTitled(nullptr);
    openTitled.Title = "Selecione a imagem";
    saveTitled.Title = "Exportar";
    TPrintDialog print(nullptr);
    TPrinterSetupDialog setup(nullptr);
    // espera points to the TScript method that expects this kind of dialog. executa runs the
    // dialog, and titulo is the caption it should show.
    struct Caso {
        ui::test::TDialogScript& (TScript::*espera)();
        std::function<bool()> executa;
        const char* titulo;
    };
    const Caso casos[] = {
        {&TScript::OpenFile, [&] { return open.Execute(); }, "Abrir"},
        {&TScript::SaveFile, [&] { return save.Execute(); }, "Salvar como"},
        {&TScript::OpenFile, [&] { return openTitled.Execute(); }, "Selecione a imagem"},
        {&TScript::SaveFile, [&] { return saveTitled.Execute(); }, "Exportar"},
        {&TScript::Print, [&] { return print.Execute(); }, "Imprimir"},
        {&TScript::PrinterSetup, [&] { return setup.Execute(); }, "Configurar impressão"},
    };
    for (const Caso& c : casos) {
        // A fresh script for each case, so Shown() holds exactly that one dialog.
        TScript script;
        (script.*c.espera)();
        c.executa();
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].Request.Caption, c.titulo);
    }
}

TEST(UiDialogs, AFileNameWithoutExtensionGetsTheDefaultOne) {
    const std::vector<std::pair<String, String>> casos = {
        {"/tmp/rel", "/tmp/rel.xlsx"},
        {"/tmp/rel.pdf", "/tmp/rel.pdf"},
        {"/tmp/v1.2/rel", "/tmp/v1.2/rel.xlsx"},  // a dot in a folder is no extension
        {"rel", "rel.xlsx"},
    };
    // The default extension is added only when the last path part has no dot. "/tmp/v1.2/rel"
    // becomes "/tmp/v1.2/rel.xlsx".
    for (const auto& [escolhido, esperado] : casos) {
        TScript script;
        script.SaveFile().Answer(escolhido);
        TSaveDialog save(nullptr);
        save.DefaultExt = "xlsx";
        ASSERT_TRUE(save.Execute());
        EXPECT_EQ(save.FileName, esperado);
    }
}

TEST(UiDialogs, MessageBoxFlagsGiveButtonsTypeAndDefault) {
    struct Case {
        int flags;
        TMsgDlgButtons buttons;
        TMsgDlgType type;
        TMsgDlgBtn defaultButton;
    };
    // MB_DEFBUTTON2 picks the second button: with Yes/No that is No. MB_DEFBUTTON3 on
    // Yes/No/Cancel picks Cancel. Without a DEFBUTTON flag the first button is the default.
    const Case cases[] = {
        {MB_OK, {mbOK}, mtCustom, mbOK},
        {MB_OKCANCEL | MB_ICONWARNING, mbOKCancel, mtWarning, mbOK},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, mbYesNo, mtConfirmation, mbNo},
        {MB_YESNOCANCEL | MB_ICONSTOP | MB_DEFBUTTON3, mbYesNoCancel, mtError, mbCancel},
        {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION, mbAbortRetryIgnore, mtInformation, mbAbort},
        {MB_RETRYCANCEL, {mbRetry, mbCancel}, mtCustom, mbRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TScript script;
        script.Message("Texto");
        // Without an answer the script presses the default button; IDs equal the modal results.
        EXPECT_EQ(Application->MessageBox("Texto", "Título", c.flags), ButtonResult(c.defaultButton));
        const TDialogRequest& r = script.Shown().at(0).Request;
        EXPECT_TRUE(r.Buttons == c.buttons);
        EXPECT_EQ(r.Type, c.type);
        EXPECT_EQ(r.Caption, "Título");
    }
    // The IDs MessageBox returns equal the modal results, which is why comparing against
    // ButtonResult above works.
    EXPECT_EQ(IDYES, mrYes);
    EXPECT_EQ(IDNO, 7);
}

TEST(UiDialogs, UnexpectedDialogsAndWrongAnswersFailLoudly) {
    // Failures are collected here rather than failing the test, so their messages can be checked.
    TCaughtFailures failures;
    {
        TScript script;
        script.Message("Confirma?").Answer(mrYes);
        // The failure names both the shown message and the one the script expected.
        EXPECT_THROW(ShowMessage("Registro gravado"), ETestFailure);
        // The scripted answer mrYes has no button among {mbOK}, so the dialog fails.
        EXPECT_THROW(MessageDlg("Confirma?", mtConfirmation, {mbOK}, 0), ETestFailure);
    }
    ASSERT_EQ(failures.Messages.size(), 2u);
    EXPECT_NE(failures.Messages[0].find("unexpected message"), String::npos);
    EXPECT_NE(failures.Messages[0].find("Registro gravado"), String::npos);
    EXPECT_NE(failures.Messages[0].find("expected message \"Confirma?\""), String::npos);
    EXPECT_NE(failures.Messages[1].find("has no button for the answer 6"), String::npos);
}

TEST(UiDialogs, ExpectedDialogsThatNeverCameFailAtTheEndOfTheScript) {
    TCaughtFailures failures;
    {
        // Only "Primeira" is shown. The two remaining expectations are reported together, as one
        // failure, when the script goes out of scope.
        TScript script;
        script.Message("Primeira");
        script.MessageContaining("Segunda");
        script.Window("TF_Filtro");
        ShowMessage("Primeira");
    }
    ASSERT_EQ(failures.Messages.size(), 1u);
    EXPECT_EQ(failures.Messages[0],
              "expected but never shown:\n  message containing \"Segunda\"\n  window TF_Filtro");
}

TEST(UiDialogs, AnUnscriptedModalWindowOrAWindowLeftOpenFails) {
    rtl::TComponent owner;
    struct TF_Vazio : TForm {
        explicit TF_Vazio(rtl::TComponent* o) : TForm(o) {
            Caption = "Vazio";
            NewControl<TEdit>(this, this, "Edit1");
        }
        const char* ClassName() const override { return "TF_Vazio"; }
    };
    auto* form = CreateForm<TF_Vazio>(&owner);
    TCaughtFailures failures;
    {
        // The first ShowModal has no expectation. The second types into the window but leaves it
        // open, and the failure carries the form's rendering. The third closes the window before
        // its typing step can run.
        TScript script;
        EXPECT_THROW(form->ShowModal(), ETestFailure);
        script.Window("TF_Vazio").Type("Edit1", "abc");
        EXPECT_THROW(form->ShowModal(), ETestFailure);
        script.Window("TF_Vazio").Close().Type("Edit1", "x");
        EXPECT_THROW(form->ShowModal(), ETestFailure);
    }
    ASSERT_EQ(failures.Messages.size(), 3u);
    EXPECT_NE(failures.Messages[0].find("unexpected window TF_Vazio"), String::npos);
    EXPECT_NE(failures.Messages[1].find("still open after its steps"), String::npos);
    EXPECT_NE(failures.Messages[1].find("TEdit Edit1 \"abc\" (focused)"), String::npos);
    EXPECT_NE(failures.Messages[2].find("closed before the step \"type \"x\" into Edit1\""), String::npos);
    EXPECT_FALSE(form->Visible());
}

// "Campo obrigatório" gains a full stop, while "Já termina." already ends with one and gains no
// second one.
TEST(UiDialogs, AnUnhandledErrorShowsItsMessageWithAFullStop) {
    TScript script;
    script.Message("Campo obrigatório.");
    script.Message("Já termina.");
    Application->Dispatch(nullptr, [] { throw rtl::Exception("Campo obrigatório"); });
    Application->Dispatch(nullptr, [] { throw rtl::Exception("Já termina."); });
    EXPECT_EQ(script.Shown().at(0).Request.Type, mtError);
}

TEST(UiDialogs, WithoutAScriptDialogsTakeTheDefaultAnswer) {
    // Without a script, each dialog is logged to standard output in the form "[caption] text
    // (buttons) -> answer".
    testing::internal::CaptureStdout();
    // The default answer is the first button for both message boxes. InputQuery accepts and keeps
    // the value unchanged, while the open dialog returns false.
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo, 0), mrYes);
    EXPECT_EQ(MessageDlg("Abortar?", mtWarning, {mbAbort, mbIgnore}, 0), mrAbort);
    String value = "padrão";
    EXPECT_TRUE(InputQuery("Valor", "Digite", value));
    EXPECT_EQ(value, "padrão");
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    String out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[Confirmação] Deseja excluir registro? (Sim/Não) -> Sim"), String::npos);
}
