// Framework windows over real queries, driven the same way headless (the
// model's test user) and on Qt (key and mouse events on the real widgets):
// each step is checked in the model and in the database.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/U_Erro.h"
#include "platform/ui/progress.h"
#include "platform/ui/stdctrls.h"
#include "tests/platform/ui_qt/driver.h"
#include "tests/platform/ui_qt/windows_fixture.h"

using namespace ui;

namespace windowtest {

namespace {

const char* const kPergunta = "Dados alterados. Deseja gravar o registro?";

class Windows : public ::testing::TestWithParam<TDriverKind>, public WindowsFixture {};

}  // namespace

TEST_P(Windows, TypingIntoADataAwareEditEnterMovesOnAndTheMenuShortcutSaves) {
    std::unique_ptr<TDriver> driver = GetParam().make();
    auto* form = CreateForm<TF_Detalhe>(&owner, tabela);
    tabela->Locate("ID", 2);
    driver->Window("F_Detalhe", [&](TDriver& d) {
        d.Type("DBEdit_Descricao", "Picanha Nobre");
        EXPECT_EQ(tabela->State(), db::dsEdit);
        // Still in the edit: the field has not got it yet.
        EXPECT_EQ(tabela->FieldByName("DESCRICAO")->AsString(), "Picanha");
        d.Press(VK_RETURN);
        EXPECT_EQ(form->ActiveControl(), form->DBEdit_Quantidade);
        EXPECT_EQ(tabela->FieldByName("DESCRICAO")->AsString(), "Picanha Nobre");
        d.Type("DBEdit_Quantidade", "7");
        EXPECT_EQ(Gravado(), "1=Alcatra/2.50,2=Picanha/1.25,3=Cupim/4.00");
        // The window's popup menu has the save on Ctrl+S: it saves and closes.
        d.Press('S', {ssCtrl});
    });
    driver->Run([&] { form->AlteraRegistro(tabela); });
    EXPECT_EQ(Gravado(), "1=Alcatra/2.50,2=Picanha Nobre/7.00,3=Cupim/4.00");
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(driver->Messages().empty());
    form->Free();
}

TEST_P(Windows, TheCloseBoxAsksAboutUnsavedChangesAndEachAnswerDoesItsPart) {
    struct Caso {
        TModalResult resposta;
        const char* gravado;
    };
    for (const Caso& c : {Caso{mrNo, "1=Alcatra/2.50,2=Picanha/1.25,3=Cupim/4.00"},
                          Caso{mrYes, "1=Alcatra/2.50,2=Picanha/1.25,3=Cupim/4.00,10=Fraldinha/"}}) {
        SCOPED_TRACE(c.resposta);
        std::unique_ptr<TDriver> d = GetParam().make();
        auto* form = CreateForm<TF_Detalhe>(&owner, tabela);
        d->Window("F_Detalhe", [&](TDriver& w) {
            w.Type("DBEdit_Descricao", "Fraldinha");
            w.CloseBox();
        });
        d->Message(kPergunta, c.resposta);
        d->Run([&] { form->NovoRegistro(tabela); });
        EXPECT_EQ(d->Messages(), std::vector<String>{kPergunta});
        EXPECT_EQ(Gravado(), c.gravado);
        EXPECT_FALSE(tabela->UpdatesPending());
        EXPECT_FALSE(form->Visible());
        form->Free();
    }
}

TEST_P(Windows, AGridTitleClickSortsTheListAndReversesOnTheNextClick) {
    std::unique_ptr<TDriver> driver = GetParam().make();
    auto* lista = CreateForm<TF_Lista>(&owner);
    driver->Window("F_Lista", [&](TDriver& d) {
        EXPECT_EQ(lista->Q->RecordCount(), 3);
        d.ClickTitle("DBGrid1", "DESCRICAO");
        EXPECT_NE(lista->Q->SQL.Text().find("ORDER BY \"DESCRICAO\" ASC"), String::npos);
        EXPECT_EQ(lista->Q->FieldByName("DESCRICAO")->AsString(), "Alcatra");
        d.ClickTitle("DBGrid1", "DESCRICAO");
        EXPECT_NE(lista->Q->SQL.Text().find("ORDER BY \"DESCRICAO\" DESC"), String::npos);
        EXPECT_EQ(lista->Q->FieldByName("DESCRICAO")->AsString(), "Picanha");
        d.Click("B_Sair");
    });
    driver->Run([&] { lista->ShowModal(); });
    lista->Free();
}

TEST_P(Windows, AnErrorInAWindowShowsTheErrorWindowWithTheDatabasesText) {
    std::unique_ptr<TDriver> driver = GetParam().make();
    auto* origem = CreateForm<TF_Origem>(&owner);
    origem->Acao = [this] {
        auto q = conn.Query("insert into torel.teste_detalhe (id, descricao) values (1, 'Outra')");
        q->ExecSQL();
    };
    driver->Window("F_Origem", [&](TDriver& d) {
        d.Click("Button1");
        d.CloseBox();
    });
    driver->Window("TF_Erro", [&](TDriver& d) {
        EXPECT_EQ(framework::F_Erro->Memo1->Text(), "Registro já cadastrado. Verifique os dados informados.");
        d.Press(VK_RETURN);
    });
    driver->Run([&] { origem->ShowModal(); });
    EXPECT_FALSE(framework::F_Erro->Visible());
    EXPECT_EQ(Gravado(), "1=Alcatra/2.50,2=Picanha/1.25,3=Cupim/4.00");
    origem->Free();
}

// Long work runs on a thread of its own while its window answers: what the
// work reports shows, the window closes by itself when the work ends, and
// the cancel stops the work and ends in the silent abort.
TEST_P(Windows, LongWorkShowsWhatItReportsAndEndsOrIsCancelled) {
    for (const bool cancela : {false, true}) {
        SCOPED_TRACE(cancela ? "cancelled" : "to its end");
        auto driver = GetParam().make();
        std::atomic<bool> solta{false}, parou{false};
        auto trabalho = [&](ui::TProgress& progresso) {
            progresso.Report("Metade feita");
            while (!solta && !progresso.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            parou = progresso.Cancelled();
        };
        // Until the window shows what is asked of it (a run that hangs is
        // ended by the test runner's own time-out).
        auto espera = [](TDriver& d, const std::function<bool()>& feito) {
            while (!feito()) d.Idle();
        };
        driver->Window("TF_Progresso", [&](TDriver& d) {
            auto* rotulo = dynamic_cast<TLabel*>(d.Form().FindComponent("lblProgresso"));
            ASSERT_NE(rotulo, nullptr);
            espera(d, [&] { return rotulo->Caption == "Metade feita"; });
            EXPECT_EQ(d.Form().ModalResult, mrNone);
            if (cancela) {
                d.Click("btnCancelar");
            } else {
                solta = true;
                espera(d, [&] { return d.Form().ModalResult != mrNone; });
            }
        });
        bool abortada = false;
        driver->Run([&] {
            try {
                ui::RunWithProgress("Trabalho", "Começando...", trabalho);
            } catch (const rtl::EAbort&) {
                abortada = true;
            }
        });
        EXPECT_EQ(abortada, cancela);
        EXPECT_EQ(parou, cancela);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Windows, ::testing::ValuesIn(Drivers()),
                         [](const ::testing::TestParamInfo<TDriverKind>& info) { return String(info.param.name); });

}  // namespace windowtest
