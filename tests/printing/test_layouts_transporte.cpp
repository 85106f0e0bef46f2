// The entry-note layouts of several pages, printed from fixture notes on
// the test database: the continuous forms with their carried-forward
// totals, and the form of goods and services in two areas.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/testing.h"
#include "printing/U_ImpressaoNotaEntradaNorbelTavelia.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Astrelo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Continuo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Quenlar.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"
#include "printing/U_Impressao_Nota_Entrada_Zelcora.h"
#include "tests/printing/layout_fixture.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace printing;
using namespace layouttest;
using testsupport::TestDatabase;

namespace {

// 260 characters on one line: two observation pieces of 130.
const std::string kObservacoes260 = [] {
    std::string s;
    while (s.size() < 260) s += "Carga conferida na recepcao, lacres 4471 a 4480 intactos. ";
    return s.substr(0, 260);
}();

class Transporte : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Cadastros(); }
    void SetUp() override {
        conexao.Database().Connection().Execute("SET torel.clock_fixed = '2025-04-02 09:30:00'", {});
    }
    // A client's return with `itens` test items and no titles.
    static int NotaContinua(int itens, const char* observacoes = nullptr) {
        static int chave = 1000;
        Nota{.chave = ++chave, .cliente = true, .itens = itens, .titulos = 0, .observacoes = observacoes}.Grava();
        return chave;
    }
    testsupport::TestConnection conexao;
};

}  // namespace

TEST_F(Transporte, VelmoraContinuoFillsItsPagesAndCarriesTheItemTotalsForward) {
    const std::string obs = kObservacoes260;
    struct Caso {
        const char* golden;
        int itens;
        const char* observacoes;
    } casos[] = {
        {"velmora_continuo_25", 25, nullptr},  // one page, no carried line
        {"velmora_continuo_26", 26, nullptr},
        {"velmora_continuo_24_observacoes", 24, obs.c_str()},  // item 24 goes on with its observations
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        const int nota = NotaContinua(c.itens, c.observacoes);
        ui::test::TScript script;
        Impressora impressora;
        imprime_nota_entrada_velmora_continuo(nullptr, &impressora.printer, nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
        EXPECT_EQ(ColunaDaNota(nota, "uso_interno"), "I");
        EXPECT_EQ(impressora.setups, 1);
    }
}
