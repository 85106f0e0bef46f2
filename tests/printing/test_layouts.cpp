// The single-sheet entry-note layouts printed from fixture notes on the
// test database, their pages compared as text with expected pages.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/charprint/rdprint.h"
#include "platform/ui/testing.h"
#include "printing/U_ImpressaoNotaEntradaCalvessa.h"
#include "printing/U_ImpressaoNotaEntradaFerim.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_BrundelKV.h"
#include "printing/U_Impressao_Nota_Entrada_Dovrel.h"
#include "printing/U_Impressao_Nota_Entrada_Quisel.h"
#include "printing/U_Impressao_Nota_Entrada_Tarvesco.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace printing;
using charprint::TRDprint;
using testsupport::TestDatabase;

namespace {

const char* const kObservacoes =
    "Nota referente à compra conforme pedido nº 2025/0417.\n"
    "Mercadoria conferida na recepção por João Araújo.\n"
    "Pagamento em seis parcelas mensais.";

// The registers every note refers to.
void Cadastros() {
    TestDatabase::Get().Exec(R"SQL(
INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES
  (1, 'Frigorífico Serra do Cedro Ltda'), (3, 'Frigorífico Dovrel São João Ltda'),
  (4, 'Olvena Carnes Ltda'), (5, 'Umbrosa Alimentos Ltda');
INSERT INTO torel_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, rg_inscricao,
       endereco, numero, bairro, cep, cidade, uf, fone) VALUES
  (1, 101, 'Agropecuária São Tomé Ltda', 'J', '48.201.937/0001-51', '283.114.905.117',
   'Rodovia MT-130, Km 42', 's/n', 'Zona Rural', '78750-000', 'Rondonópolis', 'MT', '(66) 3421-8870'),
  (2, 102, 'José Aparecido Moréira', 'F', '318.204.576-80', '13.482.077-2',
   'Rua Sete de Setembro', '45', 'Centro', '78780-000', 'Alto Garças', 'MT', '(66) 99614-2203'),
  (3, 103, 'Açougue e Mercearia Irmãos Araújo Ltda', 'J', '30.571.826/0001-71', '131.662.480.111',
   'Avenida Brasil', '1580', 'Jardim Paraíso', '78098-400', 'Cuiabá', 'MT', '(65) 3317-4455');
INSERT INTO torel_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (1, 1), (2, 2);
INSERT INTO torel_fin.cliente (codigo_cliente, id_entidade) VALUES (1, 3);
INSERT INTO torel_fin.cidade (id_cidade, nome, uf) VALUES (1, 'Poconé', 'MT');
INSERT INTO torel_fin.cep (cep, codigo_cidade) VALUES ('78175-000', 1);
INSERT INTO torel_pec.propriedade_rural (id_propriedade_rural, descricao, inscricao_produtor, bairro, cep) VALUES
  (1, 'Fazenda Santa Luzia do Bugio', '13.998.441-0', 'Zona Rural', '78175-000');
INSERT INTO torel_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual,
       endereco, numero, bairro, cidade, uf, placa_veiculo) VALUES
  (1, 'Transportes Rodoviários Guaporé Ltda', '11222333000181', '132.456.789.110', 'Rua dos Caminhoneiros',
   '300', 'Distrito Industrial', 'Várzea Grande', 'MT', 'QBA-1C23');
INSERT INTO torel_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) VALUES
  ('1.101', 'Compra para industrialização', NULL),
  ('1.201', 'Devolução de venda de produção do estabelecimento', NULL),
  ('5.101', 'Venda de produção do estabelecimento', '1.201');
INSERT INTO torel_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete, devolucao) VALUES
  (1, 'COMPRA DE INSUMOS', 'N', 'N'), (4, 'DEVOLUÇÃO DE CLIENTE', 'N', 'S');
INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm) VALUES
  (1, '0102', '01022990'), (2, '3923', '39232190');
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, id_classificacao_fiscal)
SELECT 3000 + n, 'MATERIAL DE TESTE ' || lpad(n::text, 2, '0'), 'UN', 'M', 2 FROM generate_series(1, 30) n;
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, id_classificacao_fiscal)
VALUES (2001, 'BOI GORDO - PESO VIVO', 'KG', 'M', 1), (2002, 'CONDIMENTO ÁCIDO CÍTRICO', 'KG', 'M', NULL),
       (2003, 'ETIQUETA ADESIVA TÉRMICA', 'RL', 'M', 2), (2004, 'CAIXA DE PAPELÃO Nº 4', 'UN', 'M', 2);
INSERT INTO torel_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
  (1, 'TIT', 'Título'), (2, 'ADT', 'Adiantamento');
INSERT INTO torel_ven.parametros (codigo_empresa, especie, serie, controla_numeracao_nota, imprime_tipo_nota) VALUES
  (1, 'NF', '1', 0, 2), (3, 'NF', '2', 1, 1);
)SQL");
}

// A note with its items, titles and observations. Cliente: the
// counterpart is the client (returns), else the supplier of the farm.
struct Nota {
    int chave;
    int empresa = 1;
    bool cliente = false;
    int itens = 4;        // 4: the fixture's mixed items; otherwise that many test items
    int titulos = 6;
    const char* observacoes = kObservacoes;
    int numero = 4521;
    const char* usoInterno = "NULL";
    const char* transportadora = "1";  // "NULL": the note has no carrier

    void Grava() const {
        std::ostringstream s;
        s << "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,"
             " codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, id_propriedade_rural,"
             " sequencial_transportadora, codigo_natureza_operacao, data_emissao, data_entrada, total_produtos,"
             " valor_total, frete, despesas_acessorias, descontos, observacoes, uso_interno, placa_veiculo,"
             " especie_volumes, peso_bruto, peso_liquido, origem) VALUES ("
          << chave << ", " << empresa << ", " << numero << ", '1', 'NF', "
          << (cliente ? "NULL, 1, 4, NULL, " : "1, NULL, 1, 1, ") << transportadora
          << (cliente ? ", '5.101'" : ", '1.101'")
          << ", '2025-04-01', '2025-04-02 08:15:00', 97785.43, 197785.43, 150, 0, 0, "
          << (observacoes ? "E'" + Escapa(observacoes) + "'" : std::string("NULL")) << ", " << usoInterno
          << ", 'NJX-7C40', 'CAIXAS', 1280.5, 1195, 'C');\n";
        if (itens == 4) {
            s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
                 " quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,"
                 " codigo_situacao_tributaria, icms, ipi) VALUES "
              << "(" << chave * 100 + 1 << ", " << chave << ", 2001, 9540, 'KG', 10.25, 10.2, 97785, "
              << "'18 BOVINOS MACHOS - PESO VIVO', '051', 0, NULL),"
              << "(" << chave * 100 + 2 << ", " << chave << ", 2002, 12.5, 'KG', 18.9, 18.9, 236.25, NULL, '000', 18, NULL),"
              << "(" << chave * 100 + 3 << ", " << chave << ", 2003, 40, 'RL', 62.5, 62.5, 2500, NULL, '000', 12, 5),"
              << "(" << chave * 100 + 4 << ", " << chave << ", 2004, 0, 'UN', 0, 0, 0, NULL, '090', 0, NULL);\n";
        } else if (itens > 0) {
            s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
                 " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
                 " SELECT "
              << chave * 100 << " + n, " << chave << ", 3000 + n, n, 'UN', 2.5, n * 2.5, '000', 12"
              << " FROM generate_series(1, " << itens << ") n;\n";
        }
        if (titulos > 0)
            s << "INSERT INTO torel_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada,"
                 " sequencial_especie_titulo, numero_titulo, data_vencimento, valor) SELECT "
              << chave * 100 << " + n, " << chave << ", 1, '" << numero << "/' || n,"
              << " timestamp '2025-04-01' + n * interval '30 days', 16297.57 FROM generate_series(1, " << titulos
              << ") n;\n"
              // A title of another kind is no payable of the note.
              << "INSERT INTO torel_fin.titulo_pagar VALUES (" << chave * 100 + 99 << ", " << chave
              << ", 2, 'ADT-1', '2025-03-01', 500);\n";
        TestDatabase::Get().Exec(s.str());
    }
    static std::string Escapa(const std::string& t) {
        std::string out;
        for (char c : t) {
            if (c == '\n') out += "\\n";
            else if (c == '\'') out += "''";
            else out += c;
        }
        return out;
    }
};

// Catches what the printer shows and prints, and the set-up dialogs.
struct Impressora {
    TRDprint printer;
    std::vector<std::string> paginas, erros;
    int setups = 0;
    bool aceitaSetup = true;
    std::function<void()> noSetup;  // what happens while the set-up dialog is open
    decltype(TRDprint::SetupDialog) savedSetup = TRDprint::SetupDialog;
    decltype(TRDprint::ShowPreview) savedPreview = TRDprint::ShowPreview;
    decltype(TRDprint::Print) savedPrint = TRDprint::Print;

    Impressora() {
        printer.OnErrorEvent = [this](TRDprint*, const rtl::String& m) { erros.push_back(m); };
        TRDprint::SetupDialog = [this](TRDprint&) {
            ++setups;
            if (noSetup) noSetup();
            return aceitaSetup;
        };
        TRDprint::ShowPreview = TRDprint::Print = [this](TRDprint&, const charprint::TRelatorio& r) {
            paginas.push_back(r.Texto());
        };
    }
    ~Impressora() {
        TRDprint::SetupDialog = savedSetup;
        TRDprint::ShowPreview = savedPreview;
        TRDprint::Print = savedPrint;
    }
};

class Layouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Cadastros();
        Nota{10}.Grava();                                    // supplier, farm, carrier
        Nota{.chave = 11, .usoInterno = "'I'"}.Grava();      // brundelKV, already numbered
        Nota{.chave = 20, .cliente = true}.Grava();          // client's return
        Nota{.chave = 30, .empresa = 3}.Grava();
        Nota{.chave = 40, .empresa = 4, .cliente = true}.Grava();
        Nota{.chave = 50, .empresa = 5, .cliente = true}.Grava();
    }

    void SetUp() override {
        conexao.Database().Connection().Execute("SET torel.clock_fixed = '2025-04-02 09:30:00'", {});
    }

    std::string UsoInterno(int chave) {
        return TestDatabase::Get().Scalar("SELECT uso_interno FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = " +
                                          std::to_string(chave));
    }
    std::string Numero(int chave) {
        return TestDatabase::Get().Scalar("SELECT nota_entrada FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = " +
                                          std::to_string(chave));
    }

    testsupport::TestConnection conexao;
};

std::string Golden(const std::string& nome) { return std::string(TOREL_GOLDEN_DIR) + "/" + nome + ".txt"; }

// The expected page of a layout; TOREL_GOLDEN_UPDATE=1 writes it instead
// (to be checked by hand against the form's positions).
void ComparaComGolden(const std::string& nome, const std::string& pagina) {
    if (const char* u = std::getenv("TOREL_GOLDEN_UPDATE"); u && std::string(u) == "1") {
        std::ofstream(Golden(nome), std::ios::binary) << pagina;
        return;
    }
    std::ifstream in(Golden(nome), std::ios::binary);
    ASSERT_TRUE(in) << Golden(nome);
    std::stringstream esperado;
    esperado << in.rdbuf();
    EXPECT_EQ(pagina, esperado.str()) << nome;
}

}  // namespace

TEST_F(Layouts, EachFormPrintsTheNoteAtItsPositions) {
    struct Caso {
        const char* golden;
        TRotinaImpressao rotina;
        int nota;
    } casos[] = {
        {"velmora", imprime_nota_entrada_velmora, 20},
        {"olvena", imprime_nota_entrada_velmora_olvena, 20},
        {"umbrosa", imprime_nota_entrada_velmora_umbrosa, 20},
        {"calvessa", ImpressaoNotaEntradaCalvessa, 10},
        {"brundelkv", imprime_nota_entrada_brundelKV, 11},
        {"dovrel", imprime_nota_entrada_dovrel, 10},
        {"tarvesco", imprime_nota_entrada_tarvesco, 10},
        {"ferim", ImprimeNotaEntradaFerim, 10},
        {"quisel", imprime_nota_entrada_quisel, 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        ui::test::TScript script;  // no message expected
        Impressora impressora;
        c.rotina(nullptr, &impressora.printer, c.nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
        EXPECT_EQ(UsoInterno(c.nota), "I");
    }
}

TEST_F(Layouts, ANoteWithoutCarrierPrintsTheSameAsItsCarrierWithTheNotesPlate) {
    Nota{.chave = 21, .cliente = true, .transportadora = "NULL"}.Grava();
    Impressora impressora;
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 21);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    std::istringstream in(impressora.paginas[0]);
    std::vector<std::string> linhas;
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    ASSERT_GE(linhas.size(), 65u);
    // Name at 2, freight type at 95, plate at 100, document (the person
    // mask of nothing) at 126; no address line.
    EXPECT_EQ(linhas[62], " O Mesmo" + std::string(86, ' ') + "2" + std::string(4, ' ') + "NJX-7C40" +
                              std::string(18, ' ') + "..-");
    EXPECT_EQ(linhas[64], "");
}

TEST_F(Layouts, CompaniesWithAFormOfTheirOwnPrintInItAndTheCallEndsInTheSilentAbort) {
    struct Caso {
        TRotinaImpressao chamada, destino;
        int nota;
    } casos[] = {
        {imprime_nota_entrada_velmora, imprime_nota_entrada_velmora_olvena, 40},
        {imprime_nota_entrada_velmora, imprime_nota_entrada_velmora_umbrosa, 50},
        {imprime_nota_entrada_tarvesco, imprime_nota_entrada_dovrel, 30},
        {ImprimeNotaEntradaFerim, imprime_nota_entrada_dovrel, 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        Impressora impressora;
        c.destino(nullptr, &impressora.printer, c.nota);
        EXPECT_THROW(c.chamada(nullptr, &impressora.printer, c.nota), rtl::EAbort);
        ASSERT_EQ(impressora.paginas.size(), 2u);
        EXPECT_EQ(impressora.paginas[1], impressora.paginas[0]);
    }
    // Other companies print in the caller's own form.
    Impressora impressora;
    imprime_nota_entrada_tarvesco(nullptr, &impressora.printer, 10);
    imprime_nota_entrada_dovrel(nullptr, &impressora.printer, 10);
    ASSERT_EQ(impressora.paginas.size(), 2u);
    EXPECT_NE(impressora.paginas[0], impressora.paginas[1]);
}

// The first line (1-based) of the page that holds the text; 0 when none.
int LinhaDe(const std::string& pagina, const std::string& texto) {
    std::istringstream in(pagina);
    std::string l;
    for (int n = 1; std::getline(in, l); ++n)
        if (l.find(texto) != std::string::npos) return n;
    return 0;
}

TEST_F(Layouts, EachSheetHoldsItsLimitOfLinesAboveTheTotalsAndRefusesOneMore) {
    // Each form: its limit, whether observation lines count against it (else
    // they stand on fixed lines and the items count alone), the width of an
    // observation line, and the line of its totals.
    struct Forma {
        const char* nome;
        TRotinaImpressao rotina;
        bool cliente;
        int limite;
        bool contaObservacoes;
        int largura;
        int linhaTotais;
    } formas[] = {
        {"velmora", imprime_nota_entrada_velmora, true, 20, true, 80, 56},
        {"olvena", imprime_nota_entrada_velmora_olvena, true, 20, true, 122, 43},
        {"umbrosa", imprime_nota_entrada_velmora_umbrosa, true, 18, true, 122, 39},
        {"calvessa", ImpressaoNotaEntradaCalvessa, false, 13, true, 80, 41},
        {"brundelKV", imprime_nota_entrada_brundelKV, false, 13, false, 80, 39},
        {"dovrel", imprime_nota_entrada_dovrel, false, 20, true, 80, 66},
        {"tarvesco", imprime_nota_entrada_tarvesco, false, 20, true, 133, 57},
        {"ferim", ImprimeNotaEntradaFerim, false, 20, true, 133, 58},
        {"quisel", imprime_nota_entrada_quisel, false, 13, false, 80, 45},
    };
    struct Caso {
        int itens;
        std::string observacoes;
        bool imprime;
    };
    int chave = 100;
    Impressora impressora;
    for (const auto& f : formas) {
        const int n = f.limite;
        const std::string umaLinha = "uma linha", duasLinhas(size_t(f.largura + 1), 'x');
        std::vector<Caso> casos = {{n, "", true}, {n + 1, "", false}};
        if (f.contaObservacoes) {
            casos.push_back({n - 1, umaLinha, true});
            casos.push_back({n, umaLinha, false});
            casos.push_back({n - 1, duasLinhas, false});
        } else {
            casos.push_back({n, std::string(size_t(3 * f.largura), 'o'), true});
        }
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(f.nome) + ", " + std::to_string(c.itens) + " items, observations of " +
                         std::to_string(c.observacoes.size()));
            ++chave;
            Nota{.chave = chave, .cliente = f.cliente, .itens = c.itens, .titulos = 0,
                 .observacoes = c.observacoes.c_str()}
                .Grava();
            const size_t antes = impressora.paginas.size();
            ui::test::TScript script;
            if (c.imprime) {
                f.rotina(nullptr, &impressora.printer, chave);
                ASSERT_EQ(impressora.paginas.size(), antes + 1);
                EXPECT_EQ(UsoInterno(chave), "I");
                // The last item, and an observation after it, stay above the totals.
                const std::string& pagina = impressora.paginas.back();
                char ultimo[32];
                std::snprintf(ultimo, sizeof ultimo, "MATERIAL DE TESTE %02d", c.itens);
                EXPECT_GT(LinhaDe(pagina, ultimo), 0);
                EXPECT_LT(LinhaDe(pagina, ultimo), f.linhaTotais);
                if (c.observacoes == umaLinha) {
                    EXPECT_LT(LinhaDe(pagina, umaLinha), f.linhaTotais);
                }
            } else {
                script.Message("A nota possui mais itens que o permitido!").Answer(ui::mrOk);
                EXPECT_THROW(f.rotina(nullptr, &impressora.printer, chave), rtl::EAbort);
                EXPECT_EQ(impressora.paginas.size(), antes);
                EXPECT_EQ(UsoInterno(chave), "");
                EXPECT_FALSE(impressora.printer.Aberto());  // abandoned: the next print is not refused
            }
        }
    }
    EXPECT_TRUE(impressora.erros.empty());
}

TEST_F(Layouts, TheSetUpDialogShowsOncePerPrinterAndTheMarkIsCommitted) {
    Impressora impressora;
    impressora.aceitaSetup = false;  // cancelled: nothing printed, the note still marked
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 20);
    EXPECT_EQ(impressora.setups, 1);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_EQ(UsoInterno(20), "I");
    EXPECT_EQ(impressora.printer.Tag, 1);

    impressora.aceitaSetup = true;
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 20);
    ImpressaoNotaEntradaCalvessa(nullptr, &impressora.printer, 10);
    EXPECT_EQ(impressora.setups, 1);
    EXPECT_EQ(impressora.paginas.size(), 2u);

    // The Quisel form asks after opening, on every print.
    Impressora nova;
    imprime_nota_entrada_quisel(nullptr, &nova.printer, 10);
    imprime_nota_entrada_quisel(nullptr, &nova.printer, 10);
    EXPECT_EQ(nova.setups, 3);
    EXPECT_EQ(nova.paginas.size(), 2u);
}

TEST_F(Layouts, AnUnknownNotePrintsNothingAndLeavesThePrinterFree) {
    Impressora impressora;
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 999);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_EQ(impressora.setups, 0);
    EXPECT_FALSE(impressora.printer.Aberto());
    EXPECT_EQ(impressora.printer.Tag, 0);
}

TEST_F(Layouts, BrundelKVStoresTheNumberItPrintsSoEachNoteTakesTheNextAndReprintsShowIt) {
    // Company 1's notes of species NF go up to 4521; two new notes unmarked.
    Nota{.chave = 60, .titulos = 0, .numero = 0}.Grava();
    Nota{.chave = 61, .titulos = 0, .numero = 0}.Grava();
    Impressora impressora;
    // By the set-up dialog the number is taken and stored, and the company's
    // numbering is free again for the other stations.
    bool travada = false;
    std::string numeroNoSetup, usoNoSetup;
    impressora.noSetup = [&] {
        try {
            TestDatabase::Get().Exec("SELECT 1 FROM torel_ven.parametros WHERE codigo_empresa = 1 FOR UPDATE NOWAIT");
        } catch (const std::runtime_error&) {
            travada = true;
        }
        numeroNoSetup = Numero(60);
        usoNoSetup = UsoInterno(60);
    };
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 60);
    EXPECT_FALSE(travada);
    EXPECT_EQ(numeroNoSetup, "4522");
    EXPECT_EQ(usoNoSetup, "N");
    EXPECT_EQ(UsoInterno(60), "I");
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 61);
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 60);
    EXPECT_EQ(Numero(60), "4522");
    EXPECT_EQ(Numero(61), "4523");
    EXPECT_EQ(UsoInterno(61), "I");
    ASSERT_EQ(impressora.paginas.size(), 3u);
    auto linha = [&](int pagina, int numero) {
        std::istringstream in(impressora.paginas[size_t(pagina)]);
        std::string l;
        for (int i = 0; i < numero; ++i) std::getline(in, l);
        return l.size() >= 143 ? l.substr(143) : std::string();
    };
    EXPECT_EQ(linha(0, 4), "004522");
    EXPECT_EQ(linha(0, 62), "004522");  // the stub
    EXPECT_EQ(linha(1, 4), "004523");
    EXPECT_EQ(linha(2, 4), "004522");  // the reprint
    EXPECT_FALSE(conexao.Database().InTransaction());

    // Company 3 numbers its own species and series apart: none of series 2 yet.
    Nota{.chave = 63, .empresa = 3, .titulos = 0, .numero = 0}.Grava();
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 63);
    EXPECT_EQ(Numero(63), "1");

    // Refused by the sheet's limit: no number taken.
    Nota{.chave = 62, .itens = 14, .titulos = 0, .numero = 0}.Grava();
    ui::test::TScript script;
    script.Message("A nota possui mais itens que o permitido!").Answer(ui::mrOk);
    EXPECT_THROW(imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 62), rtl::EAbort);
    EXPECT_EQ(Numero(62), "0");
    EXPECT_FALSE(conexao.Database().InTransaction());
}

TEST_F(Layouts, QuiselMarksTheEntryOnlyWhenTheCompanyPrintsTheKindOfNote) {
    Impressora impressora;
    imprime_nota_entrada_quisel(nullptr, &impressora.printer, 10);  // company 1: kind 2
    imprime_nota_entrada_quisel(nullptr, &impressora.printer, 30);  // company 3: kind 1
    ASSERT_EQ(impressora.paginas.size(), 2u);
    auto linha8 = [&](size_t pagina) {
        std::istringstream in(impressora.paginas[pagina]);
        std::string l;
        for (int i = 0; i < 8; ++i) std::getline(in, l);
        return l;
    };
    EXPECT_EQ(linha8(0), std::string(118, ' ') + "XX");
    EXPECT_EQ(linha8(1), "");
}
