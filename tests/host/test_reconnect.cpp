// The host's connection lost under an open product window, the real shared
// object driven by the host stand-in: the server ends the session, or
// restarts, between two saves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"
#include "tools/host/host.h"

using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

const char* const kPerdida =
    "A conexão com o banco de dados foi perdida. A última alteração não foi gravada: o que foi digitado continua na "
    "tela e pode ser gravado de novo quando a conexão for refeita.";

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
        {"the session ended by the server", "CONTRAFILÉ APÓS A SESSÃO",
         [](hoststandin::THost& host) {
             auto r = host.Handle().Connection().Execute("SELECT pg_backend_pid()", {});
             const std::string pid = rtl::VarToStr(r->Value(0, 0));
             TestDatabase::Get().Exec("SELECT pg_terminate_backend(" + pid + ", 60000)");
         }},
        {"the server restarted", "CONTRAFILÉ APÓS O REINÍCIO", [](hoststandin::THost&) { Reinicia(); }},
    };
    hoststandin::TOptions options;
    options.database = TestDatabase::Get().Name();
    options.library = TOREL_LIBRARY_PATH;
    hoststandin::THost host(options);
    host.Connect();
    host.Load();
    host.DBSync();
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
