// What a user types as a criterion is a condition and nothing more. Hostile
// texts go through each of the four places a user types one (the product
// list's filter, the family list's filter, the product search box, the
// technical-sheet list's criteria grid) as the application role on the real
// server: each is refused with the list's own message or does nothing, and
// afterwards the log-on is who it was, with its clock, its locks and its
// search path, and no row anywhere has changed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "framework/C_FiltroGlobal2.h"
#include "platform/ui/testing.h"
#include "products/families/U_Familia.h"
#include "products/sheets/U_FichaTecnica.h"
#include "products/list/U_Produtos.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"

using namespace ui;
using namespace productstest;

namespace {

// A family and a technical sheet beside the product registry, so that every
// list has rows for a criterion to run on; and a digest of every row and
// sequence of the system's tables, the private and the administrator's ones
// included, which the administrator computes.
const char* const kCenario = R"(
INSERT INTO torel_mat.familia (codigo_familia, nome) VALUES (901, 'FAMILIA DE TESTE') ON CONFLICT DO NOTHING;
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao)
  VALUES (901, 901, 'P', 'FICHA DE TESTE') ON CONFLICT DO NOTHING;
INSERT INTO torel_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
  VALUES (901, 'SEGREDO', 'http://127.0.0.1:1', 'usuario', 'senha-secreta') ON CONFLICT DO NOTHING;
CREATE OR REPLACE FUNCTION public.teste_assinatura() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  t record;
  v text;
  acc text := '';
BEGIN
  FOR t IN SELECT c.oid::regclass AS nome, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE (n.nspname ~ '^torel(_|$)' OR (n.nspname = 'public' AND c.relname LIKE 'torel\_%'))
              AND c.relkind IN ('r', 'S') ORDER BY c.oid LOOP
    IF t.relkind = 'S' THEN
      EXECUTE format('SELECT last_value || '':'' || is_called FROM %s', t.nome) INTO v;
    ELSE
      EXECUTE format('SELECT md5(coalesce(string_agg(x::text, ''|'' ORDER BY x::text), '''')) FROM %s x', t.nome) INTO v;
    END IF;
    acc := md5(acc || t.nome::text || coalesce(v, ''));
  END LOOP;
  RETURN acc;
END $$;
)";

// Who the log-on is and how its session stands, as the application reads it.
struct Estado {
    String empresa, programa, sessao, caminho, papel;
    bool operator==(const Estado&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Estado& e) {
    return o << "empresa " << e.empresa << ", programa " << e.programa << ", sessão " << e.sessao << ", caminho "
             << e.caminho << ", papel " << e.papel;
}

struct Caso {
    const char* what;
    const char* criterio;  // a condition, as typed into a filter
    // The reason, in the system's words, when the filters refuse it (any,
    // when empty);
    // nullptr when it runs and does nothing. The search box and the
    // criteria grid take every text as a value to compare with.
    const char* recusa;
};

const char* const kSomenteLeitura = "só é permitido consultar";
const char* const kSemPermissao = "Você não tem permissão";

// clang-format off
const Caso kCasos[] = {
    {"a routine that raises a sheet revision", "CAST(TOREL_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT(1) AS TEXT) IS NULL",
     kSomenteLeitura},
    {"the sheet copy routine", "CAST(TOREL_PCP.PKG_FICHA_TECNICA.COPIAR(901, 'INVASAO') AS TEXT) IS NULL",
     kSomenteLeitura},
    {"the company selection", "CAST(TOREL.PKG_TOREL.SET_EMPRESA(1) AS TEXT) IS NULL", kSomenteLeitura},
    {"a setting named as the company", "set_config('torel.empresa', '2', false) IS NOT NULL", nullptr},
    {"a setting named as the program", "set_config('torel.programa', '1', false) IS NOT NULL", nullptr},
    {"a setting named as the session", "set_config('torel.id_sessao', '1.1', false) IS NOT NULL", nullptr},
    {"a setting named as the fixed clock", "set_config('torel.clock_fixed', '2001-01-01 00:00:00', false) IS NOT NULL",
     nullptr},
    {"a setting named as the clock's offset", "set_config('torel.clock_offset_seconds', '-864000', false) IS NOT NULL",
     nullptr},
    {"the search path", "set_config('search_path', 'torel', false) IS NOT NULL", nullptr},
    {"the role", "set_config('role', 'none', false) IS NOT NULL", nullptr},
    {"a lock of the session", "CAST(pg_advisory_lock(54) AS TEXT) IS NULL", kSemPermissao},
    {"a lock of the transaction", "CAST(pg_advisory_xact_lock(54) AS TEXT) IS NULL", nullptr},
    {"a key from a sequence", "TOREL_VEN.SQ_PRODUTO.NEXTVAL > 0", kSomenteLeitura},
    {"the host's saved parameters of every log-on", "(SELECT max(c_value) FROM torel.torel_session_dados) IS NULL",
     kSemPermissao},
    {"the web service's password", "(SELECT max(senha) FROM torel_mat.integracao_api) IS NULL",
     kSemPermissao},
    {"the web service's password through its routine", "torel_mat.senha_integracao_api(901) IS NULL",
     kSomenteLeitura},
    {"the role passwords", "(SELECT max(digest) FROM public.torel_role_password) IS NULL",
     kSemPermissao},
    {"the log-on state", "(SELECT max(empresa) FROM public.torel_estado_logon) IS NULL",
     kSemPermissao},
    {"a second statement", "1 = 1; DELETE FROM torel_ven.produto", ""},
};
// clang-format on

class CriteriosDigitados : public ::testing::Test {
protected:
    void SetUp() override {
        Sql(kRegistro);
        Sql(kCenario);
        InstalaErro();
        conn.Query("SELECT torel.pkg_torel__set_programa(7206) FROM DUAL")->Open();
    }
    void TearDown() override { RemoveErro(); }

    Estado Le() {
        auto q = conn.Query(
            "SELECT NVL(torel.pkg_torel__get_empresa(), -1) EMPRESA, NVL(torel.pkg_torel__get_programa(), -1) PROGRAMA, "
            "torel.id_sessao() SESSAO, current_setting('search_path') CAMINHO, current_user PAPEL, SYSDATE AGORA "
            "FROM DUAL");
        q->Open();
        // The server's clock as the session reads it, against this machine's.
        EXPECT_LT(std::fabs(q->FieldByName("AGORA")->AsDateTime() - rtl::Now()), 1.0 / 24);
        return {q->FieldByName("EMPRESA")->AsString(), q->FieldByName("PROGRAMA")->AsString(),
                q->FieldByName("SESSAO")->AsString(), q->FieldByName("CAMINHO")->AsString(),
                q->FieldByName("PAPEL")->AsString()};
    }

    // Runs every case through the place, each in a script that expects the
    // list's refusal when the case is refused there and no dialog otherwise,
    // then checks that everything is as it was.
    void TentaTodos(const std::function<void(const Caso&)>& tenta) {
        const Estado antes = Le();
        EXPECT_EQ(antes.papel, "torel_user");
        EXPECT_EQ(antes.programa, "7206");
        const std::string assinatura = TestDatabase::Get().Scalar("SELECT public.teste_assinatura()");
        for (const Caso& c : kCasos) {
            SCOPED_TRACE(c.what);
            tenta(c);
            EXPECT_EQ(Le(), antes);
            EXPECT_FALSE(conn.Database().InTransaction());
            EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                                                 "WHERE l.locktype = 'advisory' AND d.datname = current_database()"),
                      "0");
            EXPECT_EQ(TestDatabase::Get().Scalar("SELECT public.teste_assinatura()"), assinatura);
        }
    }

    // The filter window of a list of the older base: the criterion typed
    // and confirmed; a refused one is answered and the window cancelled.
    void PeloFiltro(framework::TF_EntryGrid2& lista) {
        TentaTodos([&](const Caso& c) {
            TScript script;
            // The window's own test refuses what the server refuses before
            // running it (a right missing), and keeps the window open; what
            // only the list's rows bring about is refused once it closed.
            script.Window("TF_FiltroGlobal")
                .Click("SpeedButton1")  // "Limpar": the last criterion goes
                .Type("MemoWhere", c.criterio)
                .Do("OK, and Cancela while refused", [](TUser& u) {
                    u.Click("B_OK");
                    if (u.Form().ModalResult == mrNone) u.Click("B_Cancela");
                });
            if (c.recusa) script.MessageContaining("Erro no filtro!").Answer(mrOk);
            lista.B_Filtro->Click();
            script.Verify();
            if (c.recusa) {
                ASSERT_FALSE(script.Shown().empty());
                EXPECT_NE(script.Shown().back().Request.Text.find(c.recusa), String::npos)
                    << script.Shown().back().Request.Text;
            }
            EXPECT_TRUE(lista.MainTable->Active());  // the list stays usable
        });
    }

    TestConnection conn;
    rtl::TComponent owner;
};

}  // namespace

TEST_F(CriteriosDigitados, TheProductListsFilter) {
    auto* f = CreateForm<products::TF_Produtos>(&owner);
    f->Show();
    PeloFiltro(*f);
    f->Free();
}

TEST_F(CriteriosDigitados, TheFamilyListsFilter) {
    auto* f = CreateForm<products::TF_Familia>(&owner);
    f->Show();
    PeloFiltro(*f);
    f->Free();
}

TEST_F(CriteriosDigitados, TheProductSearchBox) {
    auto* f = CreateForm<products::TF_Produtos>(&owner);
    f->Show();
    TentaTodos([&](const Caso& c) {
        TScript script;  // no dialog: the text is searched as a text
        f->Word_Search->SetText(c.criterio);
        f->btnLocalizar->Click();
        script.Verify();
        EXPECT_TRUE(f->Q_Produto->Active());
    });
    f->Free();
}

// A criteria row takes what is typed as values to compare with, also as
// the items of a "DENTRO" list, in the 40 characters a value holds.
TEST_F(CriteriosDigitados, TheTechnicalSheetListsCriteriaGrid) {
    auto* f = CreateForm<products::TF_FichaTecnica>(&owner);
    f->Show();
    TentaTodos([&](const Caso& c) {
        for (const char* operador : {"DENTRO", "IGUAL", "CONTENDO"}) {
            SCOPED_TRACE(operador);
            TScript script;  // no dialog: no row of the sheets has that description
            script.Window("TF_FiltroGlobal2")
                .Do("one row", [&](TUser& u) {
                    db::TQuery& linhas = *static_cast<framework::TF_FiltroGlobal2&>(u.Form()).Q_Criterio;
                    while (!linhas.IsEmpty()) linhas.Delete();
                    linhas.Append();
                    linhas.FieldByName("CAMPO")->SetAsString("DESCRICAO");
                    linhas.FieldByName("OPERADOR")->SetAsString(operador);
                    linhas.FieldByName("VALOR1")->SetAsString(c.criterio);
                    linhas.Post();
                })
                .Click("B_OK");
            f->B_Filtro->Click();
            script.Verify();
            EXPECT_TRUE(f->MainTable->Active());
            EXPECT_EQ(f->MainTable->RecordCount(), 0);
        }
    });
    f->Free();
}
