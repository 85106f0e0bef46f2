// The host's connection lost under an open product window, the real shared
// object driven by the host stand-in: the server ends the session, or
// restarts, between two saves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing.h"
#include "tests/support/testdb.h"
#include "tests/platform/ui_qt/qthost.h"
#include "tools/host/host.h"

using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

const char* const kPerdida =
    "A conexão com o banco de dados foi perdida. A última alteração não foi gravada: o que foi digitado continua na "
    "tela e pode ser gravado de novo quando a conexão for refeita.";

const char* const kPerdidaSemDigitacao =
    "A conexão com o banco de dados foi perdida. Ela está sendo refeita; a última ação não foi feita e, como nada "
    "havia sido digitado, nada se perdeu: basta repeti-la.";

// The server ends the host's session while it is idle.
void Encerra(hoststandin::THost& host) {
    auto r = host.Handle().Connection().Execute("SELECT pg_backend_pid()", {});
    const std::string pid = rtl::VarToStr(r->Value(0, 0));
    TestDatabase::Get().Exec("SELECT pg_terminate_backend(" + pid + ", 60000)");
}

std::string Valor(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }

void Reinicia() {
    const std::string comando = "TOREL_PGDATA=" TOREL_PGDATA " " TOREL_SOURCE_DIR "/scripts/pg restart";
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
}

}  // namespace

// The user reads that the connection was lost and the change not saved;
// the typed change stays and, once the host has logged on again and handed
// the new log-on over, saves on it, once; the host is not restarted.
TEST(Reconnect, AfterALostConnectionTheTypedChangeSavesOnTheHostsNewLogOn) {
    TestDatabase::Get().LoadDemoData();
    const struct {
        const char* nome;
        const char* descricao;
        std::function<void(hoststandin::THost&)> perde;
    } casos[] = {
        {"the session ended by the server", "CONTRAFILÉ APÓS A SESSÃO", Encerra},
        {"the server restarted", "CONTRAFILÉ APÓS O REINÍCIO", [](hoststandin::THost&) { Reinicia(); }},
    };
    auto anexado = windowtest::HostLigado();
    hoststandin::THost& host = *anexado;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string descricao = c.descricao;
        db::TQuery* produto = nullptr;
        const std::string produtos = Valor("SELECT count(*) FROM torel_ven.produto");
        TScript script;
        script.Window("TF_Produtos")
            .Do("the product",
                [&](TUser& u) {
                    produto = &u.Find<db::TQuery>("Q_Produto");
                    ASSERT_TRUE(produto->Locate("SEQUENCIAL_PRODUTO", rtl::Variant(5)));
                })
            .Click("B_Altera")
            .Close();
        script.Window("TF_ProdutosDetalhe")
            .Type("DBEdit_Descricao", descricao)
            .Do("the connection is lost", [&](TUser&) { c.perde(host); })
            .Click("B_Grava")
            .Do("nothing stored, the typed text still there",
                [&](TUser& u) {
                    EXPECT_TRUE(u.Form().Visible());
                    EXPECT_EQ(produto->FieldByName("DESCRICAO_PRODUTO")->AsString(), descricao);
                    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto WHERE descricao = '" + descricao + "'"), "0");
                    EXPECT_TRUE(host.Handle().Connection().Alive());
                })
            .Click("B_Grava");
        script.Window("TF_Erro")
            .Do("the message", [](TUser& u) { EXPECT_EQ(rtl::Trim(u.Find<ui::TMemo>("Memo1").Lines.Text()), kPerdida); })
            .Click("SpeedButton1");
        host.ExProdutos(true);
        script.Verify();
        EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), descricao);
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto"), produtos);
    }
    host.LibExit();
}

namespace {

// The open datasets of a window, each with its rows and the row it is on.
std::map<std::string, std::pair<int, int>> Abertos(ui::TForm& janela) {
    std::map<std::string, std::pair<int, int>> abertos;
    for (rtl::TComponent* c : janela.ComponentList())
        if (auto* d = dynamic_cast<db::TDataSet*>(c); d && d->Active()) abertos[d->Name()] = {d->RecordCount(), d->RecNo()};
    return abertos;
}

// The product list's rows, under the windows it opened.
db::TQuery& ListaDeProdutos() {
    for (int i = 0; i < ui::Screen->FormCount(); ++i)
        if (std::string(ui::Screen->Forms(i)->ClassName()) == "TF_Produtos")
            return *rtl::FindComponentAs<db::TQuery>(*ui::Screen->Forms(i), "Q_Produto");
    throw std::logic_error("the product list is not open");
}

}  // namespace

// The session ended by the server while the user only looks, at the list
// and with a product's detail window open: the first click after it says
// that nothing typed was lost and does nothing; the host logs on again, and
// what was open is back on its rows: the list at the same product, which
// "Altera" opens, and every child grid of the detail window, whose buttons
// work.
TEST(Reconnect, WhatWasOpenComesBackOnItsRowsWhenTheSessionIsLostWhileTheUserOnlyLooks) {
    TestDatabase::Get().LoadDemoData();
    auto anexado = windowtest::HostLigado();
    hoststandin::THost& host = *anexado;
    auto mensagem = [](TScript& script) {
        script.Window("TF_Erro")
            .Do("the message",
                [](TUser& u) { EXPECT_EQ(rtl::Trim(u.Find<ui::TMemo>("Memo1").Lines.Text()), kPerdidaSemDigitacao); })
            .Click("SpeedButton1");
    };
    auto noProduto = [](TUser& u) {
        ASSERT_TRUE(u.Find<db::TQuery>("Q_Produto").Locate("SEQUENCIAL_PRODUTO", rtl::Variant(5)));
    };
    {
        SCOPED_TRACE("at the list");
        db::TQuery* produtos = nullptr;
        int linhas = 0;
        TScript script;
        script.Window("TF_Produtos")
            .Do("on the product", noProduto)
            .Do("the session ends",
                [&](TUser& u) {
                    produtos = &u.Find<db::TQuery>("Q_Produto");
                    linhas = produtos->RecordCount();
                    Encerra(host);
                })
            .Click("B_Altera")
            .Do("the list back at the product",
                [&](TUser&) {
                    EXPECT_TRUE(host.Handle().Connection().Alive());
                    ASSERT_TRUE(produtos->Active());
                    EXPECT_EQ(produtos->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
                    EXPECT_EQ(produtos->RecordCount(), linhas);
                })
            .Click("B_Altera")
            .Close();
        mensagem(script);
        script.Window("TF_ProdutosDetalhe")
            .Do("the product",
                [](TUser& u) {
                    EXPECT_EQ(u.Find<db::TQuery>("Q_Descricao").FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
                })
            .Close();
        host.ExProdutos(true);
        script.Verify();
    }
    {
        SCOPED_TRACE("with the detail window open");
        std::map<std::string, std::pair<int, int>> abertos;
        TScript script;
        script.Window("TF_Produtos").Do("on the product", noProduto).Click("B_Altera").Close();
        script.Window("TF_ProdutosDetalhe")
            .Do("on the languages tab, the session ends",
                [&](TUser& u) {
                    for (const char* nome : {"PageControl2", "pgFichaTecnica"}) {
                        auto& paginas = u.Find<ui::TPageControl>(nome);
                        paginas.SelectTab(&u.Find<ui::TTabSheet>(nome == std::string("PageControl2") ? "TabFichaTecnica" : "TabIdiomas"));
                    }
                    abertos = Abertos(u.Form());
                    ASSERT_EQ(abertos["Q_Descricao"].first, 1);
                    Encerra(host);
                })
            .Click("B_ModificaDescricao")
            .Do("every grid back on its rows",
                [&](TUser& u) {
                    EXPECT_TRUE(host.Handle().Connection().Alive());
                    EXPECT_EQ(Abertos(u.Form()), abertos);
                    // The product is edited on its row as read anew.
                    db::TQuery& produtos = ListaDeProdutos();
                    EXPECT_EQ(produtos.State(), db::dsEdit);
                    EXPECT_EQ(produtos.FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
                })
            .Click("B_ModificaDescricao")
            .Close();
        mensagem(script);
        script.Window("TF_ProdutosDetalheDescricao")
            .Do("the product's description in its language",
                [](TUser& u) { EXPECT_EQ(u.Find<ui::TDBEdit>("DBEdit2").Text(), "1"); })
            .Close();
        host.ExProdutos(true);
        script.Verify();
    }
    host.LibExit();
}
