// The entry-note layouts that read the client (and the carrier) from the
// host's entry-note window, and the numbering of the notes that the plant
// prints as its own documents. Pages are compared with expected pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/charprint/rdprint.h"
#include "platform/db/database.h"
#include "platform/ui/testing.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_ImpressaoNotaEntradaMorvaneNovo.h"
#include "printing/U_Impressao_Nota_Entrada_Lumbrisa.h"
#include "printing/U_Impressao_Nota_Entrada_Morvane.h"
#include "printing/U_Impressao_Nota_Entrada_Ostrane.h"
#include "printing/U_Impressao_Nota_Entrada_Pelvaro.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_JanelaNotaEntrada.h"
#include "printing/U_NumeracaoNotaEntrada.h"
#include "tests/printing/layout_fixture.h"
#include "tests/support/testdb.h"

using namespace printing;
using charprint::TRDprint;
using layouttest::ComparaComGolden;
using layouttest::Impressora;
using layouttest::SqlExcluiNota;
using testsupport::TestDatabase;

namespace {

// Companies 21 (numbering from 999999) and 22 (no numbering row); clients
// 21 in the country and 22 abroad; the note's carrier 21 and the window's 22.
void Cadastros() {
    // Runs as one batch through TestDatabase and is called once per suite from
    // LayoutsJanela::SetUpTestSuite. The generated rows give materials 5101 to 5140, named ITEM DE
    // TESTE 01 to ITEM DE TESTE 40, which Nota::Grava uses for its test items, so a note can carry
    // at most 40 of them. Company 21's sequence row starts at 999999, and the numbering tests
    // expect its first number to be 1000001.
    TestDatabase::Get().Exec(R"SQL(
INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES
  (21, 'Frigorífico Vale do Juruena Ltda'), (22, 'Entreposto Juruena Ltda');
INSERT INTO torel_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, rg_inscricao,
       endereco, numero, bairro, cep, cidade, uf, fone) VALUES
  (21, 221, 'Casa de Carnes Bom Jesus Ltda', 'J', '07.315.990/0001-44', '133.402.118.019',
   'Rua Cândido Mariano', '912', 'Centro Norte', '78005-120', 'Cuiabá', 'MT', '(65) 3623-1180'),
  (22, 222, 'Carnicería La Pampa SRL', 'J', '30715559913', 'AR-4471',
   'Avenida Corrientes', '1450', 'San Nicolás', 'C1043AAX', 'Buenos Aires', 'EX', '+54 11 4372-0099');
INSERT INTO torel_fin.cliente (codigo_cliente, id_entidade) VALUES (21, 21), (22, 22);
INSERT INTO torel_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual,
       endereco, numero, bairro, cidade, uf, placa_veiculo) VALUES
  (21, 'Expresso Chapada Cargas Ltda', '40555666000190', '133.870.221.004', 'Avenida dos Trabalhadores',
   '77', 'Distrito Industrial', 'Cuiabá', 'MT', 'QBC-2D41'),
  (22, 'Rodonorte Transportes Ltda', '52111222000133', '131.004.555.210', 'Rodovia BR-364', 'Km 12',
   'Zona Rural', 'Várzea Grande', 'MT', 'QBD-7F02');
INSERT INTO torel_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) VALUES
  ('5.949', 'Outra saída de mercadoria não especificada', NULL);
INSERT INTO torel_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete, devolucao) VALUES
  (21, 'REMESSA A CLIENTE', 'N', 'N');
INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm) VALUES
  (21, '0202', '02023000'), (22, '1601', '16010000'), (23, '9999', '99999999');
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES
  (5001, 'ACEM BOVINO CONGELADO EM CAIXAS DE 20 KG', 'KG', 'P'),
  (5002, 'LINGUICA TOSCANA', 'KG', 'P'),
  (5003, 'PALETE DE MADEIRA', 'UN', 'M');
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material)
SELECT 5100 + n, 'ITEM DE TESTE ' || lpad(n::text, 2, '0'), 'UN', 'M' FROM generate_series(1, 40) n;
-- The same material stocked by products of two companies: its item prints once.
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
       id_classificacao_fiscal) VALUES
  (5001, 21, '5001', 5001, 'ACEM BOVINO CONGELADO', 21), (5011, 22, '5001', 5001, 'ACEM BOVINO', 23),
  (5002, 21, '5002', 5002, 'LINGUICA TOSCANA', 22);
INSERT INTO torel_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES (21, 999999);
-- A cooperative's rural property without district, city or state.
INSERT INTO torel_coop.propriedade_rural (id_propriedade_rural, endereco, bairro, inscricao_estadual,
       inscricao_produtor, cnpj, cidade, cep, uf) VALUES
  (21, 'Sítio Boa Vista, Linha 4', NULL, NULL, '13.550.204-1', '11.444.777/0001-61', NULL, '78740000', NULL);
)SQL");
}

// Three lines. It is both the default of Nota::observacoes and the text the numbering tests expect
// still stored after the window's unsaved change.
const char* const kObservacoes =
    "Remessa conforme pedido 2025/0533.\n"
    "Temperatura de recebimento conferida: -18 graus.\n"
    "Entregar na doca 3.";

// A client's note. Itens 3: the three mixed items (one on each of the
// materials 5001 to 5003); otherwise that many test items.
struct Nota {
    // Key of the note row, with no default, so every Nota names it. Item keys derive from it as
    // chave * 100 + k: note 701's items are 70101 to 70103, which Movimentos refers to.
    int chave;
    int empresa = 21;
    int cliente = 21;
    // Spliced into the SQL as written, so it is either a key or the text NULL.
    const char* transportadora = "21";  // "NULL": none of its own
    int itens = 3;
    const char* observacoes = kObservacoes;
    // With numero 0 and usoInterno NULL the note counts as not numbered yet; the tests read such a
    // note back as -0 through coalesce.
    int numero = 7310;
    // A SQL literal that carries its own quotes, or NULL unquoted.
    const char* usoInterno = "'I'";
    // Also spliced as SQL text; with 2.5, item 4 is worth 10. The note's totals stay at 27779.2
    // whatever its items are, which is the sum of the three mixed items.
    const char* valorUnitario = "2.5";  // of the test items; item n is worth n times it

    // Builds the note row and its items into one SQL string and runs it with a single Exec, with
    // the note written before its items. A null observacoes writes SQL NULL; otherwise the text
    // goes through Escapa inside an E'' literal.
    void Grava() const {
        std::ostringstream s;
        s << "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,"
             " codigo_cliente, sequencial_categoria_entrada, sequencial_transportadora, codigo_natureza_operacao,"
             " data_emissao, data_entrada, total_produtos, valor_total, frete, despesas_acessorias, descontos,"
             " observacoes, uso_interno, especie_volumes, peso_bruto, peso_liquido) VALUES ("
          << chave << ", " << empresa << ", " << numero << ", '1', 'NF', " << cliente << ", 21, " << transportadora
          << ", '5.949', '2025-05-02', '2025-05-03 14:20:00', 27779.2, 27779.2, 0, 0, 0, "
          << (observacoes ? "E'" + layouttest::Nota::Escapa(observacoes) + "'" : std::string("NULL")) << ", " << usoInterno
          << ", 'CAIXAS', 1620.5, 1550.5);\n";
        // Three means the fixed mixed set, never three test items. Item 1 is 300 kg at 15.9
        // (4770), item 2 a pallet of zero value, and item 3 1250.5 kg at 18.4 (23009.2); their sum
        // is the 27779.2 written as the note's total.
        if (itens == 3) {
            s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
                 " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria,"
                 " icms) VALUES "
              << "(" << chave * 100 + 1 << ", " << chave << ", 5002, 300, 'KG', 15.9, 4770, '020', 7),"
              << "(" << chave * 100 + 2 << ", " << chave << ", 5003, 0, 'UN', 0, 0, '090', 0),"
              << "(" << chave * 100 + 3 << ", " << chave << ", 5001, 1250.5, 'KG', 18.4, 23009.2, '000', 12);\n";
        } else if (itens > 0) {
            // For n from 1 to itens: key chave * 100 + n, material 5100 + n and quantity n. For
            // example, note 601 with 11 items gets 60101 to 60111 on materials 5101 to 5111. Zero
            // or fewer items insert nothing.
            s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
                 " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
                 " SELECT "
              << chave * 100 << " + n, " << chave << ", 5100 + n, n, 'UN', " << valorUnitario << ", n * "
              << valorUnitario << ", '000', 12"
              << " FROM generate_series(1, " << itens << ") n;\n";
        }
        TestDatabase::Get().Exec(s.str());
    }
};

// The host's entry-note window: its note row, read with cached updates as
// the host reads it, and the rural property chosen on it.
class Janela : public rtl::TComponent, public TJanelaNotaEntrada {
public:
    // Opens the note row at once with cached updates, so a later Edit and Post stay pending in the
    // dataset until applied or cancelled; the numbering tests check this through UpdatesPending.
    // The query is owned by this component.
    explicit Janela(int nota, const char* database = "Data_Base") {
        q = new db::TQuery(this);
        q->DatabaseName = database;
        q->SQL.Add("SELECT * FROM TOREL_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
        q->ParamByName("NOTA")->SetAsFloat(nota);
        q->SetCachedUpdates(true);
        q->Open();
    }
    // The print routines and NumeraNotaEntrada reach the note's row through this dataset, and the
    // tests read its fields afterwards to see what they wrote back.
    db::TDataSet& NotaEntrada() override { return *q; }
    // Zero unless a test sets propriedade; the Morvane tests expect a nonzero one to be stored
    // with the number.
    double PropriedadeRural() override { return propriedade; }

    // The user's choice on the window, not saved yet.
    void Escolhe(const char* campo, const rtl::Variant& valor) {
        q->Edit();
        q->FieldByName(campo)->SetValue(valor);
        q->Post();
    }

    // Public so the tests can inspect the row and cancel its pending updates.
    db::TQuery* q;
    double propriedade = 0;
};

// Line n (1-based) of a page, from column c (1-based) on.
std::string Linha(const std::string& pagina, int n, int c = 1) {
    // Reads lines until the n-th; the loop counts only successful reads.
    std::istringstream in(pagina);
    std::string l;
    for (int i = 0; i < n && std::getline(in, l);) ++i;
    // A start column past the line's end yields an empty string, which lets a test check that
    // nothing stands from that column on.
    return l.size() >= size_t(c) ? l.substr(size_t(c - 1)) : std::string();
}

std::string Scalar(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }

// The column text is spliced into the SQL, so callers pass expressions such as uso_interno ||
// nota_entrada. A NULL in that concatenation makes the whole result NULL, hence the coalesce
// wherever the mark may be missing.
std::string Coluna(const char* coluna, int nota) {
    return Scalar(std::string("SELECT ") + coluna + " FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = " +
                  std::to_string(nota));
}

// Rows written in SetUpTestSuite stay for every test of the suite, so a test that needs note 501
// or 502 unmarked sets uso_interno to NULL itself first.
class LayoutsJanela : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Cadastros();
        // Designated initializers must follow the members' declared order, with chave first.
        Nota{501}.Grava();                                        // own carrier, three observation lines
        Nota{.chave = 502, .transportadora = "NULL"}.Grava();     // no carrier of its own
        Nota{.chave = 503, .cliente = 22, .observacoes = nullptr}.Grava();  // client abroad
    }
    void SetUp() override {
        // Fixes the clock seen on the test connection, so anything a form reads from it is the
        // same on every run and the goldens hold.
        testsupport::SetClock(conexao.Database().Connection(), "2025-05-03 15:00:00");
    }
    // The connection whose Database() the host-transaction tests start and roll back. Coluna,
    // Scalar and SequenciaLivre go through TestDatabase's other connection, which sees only
    // committed rows.
    testsupport::TestConnection conexao;
};

}  // namespace

TEST_F(LayoutsJanela, EachFormPrintsTheClientsNoteAtItsPositionsInThePreview) {
    struct Caso {
        const char* golden;
        TRotinaImpressao rotina;
    } casos[] = {{"ostrane", imprime_nota_entrada_ostrane}, {"pelvaro", imprime_nota_entrada_pelvaro}};
    // Each form must preview exactly once, run one printer setup and leave the printer closed.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        ui::test::TScript script;  // no message
        Impressora impressora;
        Janela janela(501);
        // The note has a carrier of its own: the one chosen on the window is not printed.
        janela.Escolhe("sequencial_transportadora", rtl::Variant(22));
        c.rotina(&janela, &impressora.printer, 501);
        // previstas holds the previewed pages; exactly one means one preview for the note.
        ASSERT_EQ(impressora.previstas.size(), 1u);
        ComparaComGolden(c.golden, impressora.previstas[0]);
        EXPECT_TRUE(impressora.printer.OpcoesPreview.Preview);
        EXPECT_FALSE(impressora.printer.Aberto());
        EXPECT_EQ(impressora.setups, 1);
    }
}

TEST_F(LayoutsJanela, AnItemTakesTheClassOfTheNoteCompanysProductElseAnotherCompanysAndPrintsOnce) {
    // Company 22's note: its own product of material 5001 is of class
    // 9999 (company 21's, of the lower class 0202, is not the one); material
    // 5002 only company 21 stocks, 5003 no company.
    Nota{.chave = 504, .empresa = 22}.Grava();
    ui::test::TScript script;
    Impressora impressora;
    Janela janela(504);
    // Only the golden records which class each item took and that material 5001 appears once.
    imprime_nota_entrada_ostrane(&janela, &impressora.printer, 504);
    ASSERT_EQ(impressora.previstas.size(), 1u);
    ComparaComGolden("ostrane_empresa_22", impressora.previstas[0]);
}

TEST_F(LayoutsJanela, TheCarrierIsTheNotesOwnElseTheWindowsAndWithoutEitherNothingPrints) {
    struct Caso {
        int nota;
        rtl::Variant janela;
        const char* transportadora;  // nullptr: nothing printed
    } casos[] = {
        {501, rtl::Variant(22), "Expresso Chapada Cargas Ltda"},
        {502, rtl::Variant(22), "Rodonorte Transportes Ltda"},
        {502, rtl::Null, nullptr},
        {502, rtl::Variant(99), nullptr},  // a key of no carrier
    };
    // Cases run in order on the same rows: note 502 appears three times, and each pass clears the
    // mark first so that it can be checked again.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.nota) + " with the window's carrier " + rtl::VarToStr(c.janela));
        TestDatabase::Get().Exec("UPDATE torel_mat.nota_entrada SET uso_interno = NULL WHERE sequencial_nota_entrada = " +
                                 std::to_string(c.nota));
        Impressora impressora;
        Janela janela(c.nota);
        janela.Escolhe("sequencial_transportadora", c.janela);
        imprime_nota_entrada_ostrane(&janela, &impressora.printer, c.nota);
        EXPECT_FALSE(impressora.printer.Aberto());
        // Without any carrier the routine returns quietly, with no page, no printer setup and no
        // mark written.
        if (!c.transportadora) {
            EXPECT_TRUE(impressora.paginas.empty());
            EXPECT_EQ(impressora.setups, 0);
            EXPECT_EQ(Coluna("uso_interno", c.nota), "");
            continue;
        }
        ASSERT_EQ(impressora.paginas.size(), 1u);
        EXPECT_EQ(Linha(impressora.paginas[0], 52, 2).substr(0, strlen(c.transportadora)), c.transportadora);
        EXPECT_EQ(Coluna("uso_interno", c.nota), "I");
    }
}

TEST_F(LayoutsJanela, AClientAbroadPrintsNoPostalCodeStateOrRegistration) {
    Impressora impressora;
    Janela janela(503);
    imprime_nota_entrada_pelvaro(&janela, &impressora.printer, 503);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    const std::string& p = impressora.paginas[0];
    EXPECT_EQ(Linha(p, 15, 2).find("Carnicería La Pampa SRL"), 0u);
    EXPECT_NE(Linha(p, 17).find("San Nicolás"), std::string::npos);
    EXPECT_EQ(p.find("C1043AAX"), std::string::npos);  // postal code
    EXPECT_EQ(p.find("AR-4471"), std::string::npos);   // state registration
    EXPECT_EQ(Linha(p, 20, 103), "");                  // nor the state, nor the registration after it
    EXPECT_EQ(Linha(p, 20, 2).find("Buenos Aires"), 0u);
}

TEST_F(LayoutsJanela, EachFormHoldsItsItemsAndRefusesOneMoreWithTheObservationsBelowThemAboveTheTotals) {
    struct Forma {
        const char* nome;
        TRotinaImpressao rotina;
        // limite is the most items a form accepts, primeiraLinha the line of item 1,
        // colunaObservacao the column where observation lines start, and linhaTotais the first
        // line of totals. Observations may fill only the lines in between.
        int limite, primeiraLinha, colunaObservacao, linhaTotais;
    } formas[] = {
        {"ostrane", imprime_nota_entrada_ostrane, 11, 25, 8, 47},
        {"pelvaro", imprime_nota_entrada_pelvaro, 20, 32, 2, 60},
    };
    // More stored lines than the space between the last item and the totals.
    std::string observacoes;
    // Fifteen lines is more than either form has room for; the last line has no newline.
    for (int i = 1; i <= 15; ++i) observacoes += "observacao " + std::to_string(i) + (i < 15 ? "\n" : "");
    int chave = 600;
    // Each form runs at its limit and one past it, on fresh notes 601 to 604.
    for (const auto& f : formas) {
        for (int itens : {f.limite, f.limite + 1}) {
            SCOPED_TRACE(std::string(f.nome) + ", " + std::to_string(itens) + " items");
            ++chave;
            Nota{.chave = chave, .itens = itens, .observacoes = observacoes.c_str(), .usoInterno = "NULL"}.Grava();
            Impressora impressora;
            Janela janela(chave);
            ui::test::TScript script;
            // One item too many shows the message, which the script answers, and then aborts: no
            // page, the printer closed and the note unmarked.
            if (itens > f.limite) {
                script.Message("A nota possui mais itens que o permitido!").Answer(ui::mrOk);
                EXPECT_THROW(f.rotina(&janela, &impressora.printer, chave), rtl::EAbort);
                EXPECT_TRUE(impressora.paginas.empty());
                EXPECT_FALSE(impressora.printer.Aberto());
                EXPECT_EQ(Coluna("uso_interno", chave), "");
                continue;
            }
            f.rotina(&janela, &impressora.printer, chave);
            ASSERT_EQ(impressora.paginas.size(), 1u);
            const std::string& p = impressora.paginas[0];
            const int abaixo = f.primeiraLinha + itens;  // the line right below the last item
            char ultimo[32];
            std::snprintf(ultimo, sizeof ultimo, "ITEM DE TESTE %02d", itens);
            EXPECT_NE(Linha(p, abaixo - 1).find(ultimo), std::string::npos);
            EXPECT_EQ(Linha(p, abaixo, f.colunaObservacao), "observacao 1");
            const int cabem = f.linhaTotais - abaixo;
            EXPECT_EQ(Linha(p, f.linhaTotais - 1, f.colunaObservacao), "observacao " + std::to_string(cabem));
            EXPECT_EQ(p.find("observacao " + std::to_string(cabem + 1) + "\n"), std::string::npos);
            EXPECT_EQ(Coluna("uso_interno", chave), "I");
        }
    }
}

// The forms that always preview reach the printer from their preview
// window: "Imprimir" sends the pages the preview shows, and the note is
// marked before the preview shows them (no paper before the mark is stored).
TEST_F(LayoutsJanela, FromThePreviewWindowTheNoteReachesThePrinterAndIsMarkedBeforeItShows) {
    // Earlier tests may have marked note 501, so the mark is cleared to see the routine write it.
    TestDatabase::Get().Exec("UPDATE torel_mat.nota_entrada SET uso_interno = NULL WHERE sequencial_nota_entrada = 501");
    Impressora impressora;
    TRDprint::ShowPreview = impressora.savedPreview;  // the real window
    ui::test::TScript script;
    // The Do step runs while the preview is on screen and reads the mark through the other
    // connection. The user then prints and closes the preview with Escape.
    script.Window("TRDpreview")
        .Do("the note is marked already", [](ui::test::TUser&) { EXPECT_EQ(Coluna("uso_interno", 501), "I"); })
        .Click("B_Imprimir")
        .Press(ui::VK_ESCAPE);
    Janela janela(501);
    janela.Escolhe("sequencial_transportadora", rtl::Variant(22));
    imprime_nota_entrada_ostrane(&janela, &impressora.printer, 501);
    script.Verify();
    // paginas counts what reached the printer, here one page from the preview's Imprimir, and it
    // must match the same golden as the preview.
    ASSERT_EQ(impressora.paginas.size(), 1u);
    ComparaComGolden("ostrane", impressora.paginas[0]);
    EXPECT_EQ(Coluna("uso_interno", 501), "I");
}

TEST_F(LayoutsJanela, ThePreviewStaysOnForTheNextPrintOnThePrinter) {
    Impressora impressora;
    Janela janela(501);
    imprime_nota_entrada_ostrane(&janela, &impressora.printer, 501);
    EXPECT_EQ(impressora.previstas.size(), 1u);
    // Another form through the same printer, one that does not set the preview.
    imprime_nota_entrada_velmora_olvena(nullptr, &impressora.printer, 501);
    // A second preview shows that the setting ostrane turned on carries over to a form that does
    // not touch it.
    EXPECT_EQ(impressora.previstas.size(), 2u);
    EXPECT_TRUE(impressora.printer.OpcoesPreview.Preview);
}

TEST_F(LayoutsJanela, AFormThatReadsTheWindowRefusesAnOwnerThatIsNone) {
    Impressora impressora;
    try {
        // Pelvaro reads the window, so a null window must end in an exception naming the
        // entry-note window, raised before the printer opens.
        imprime_nota_entrada_pelvaro(nullptr, &impressora.printer, 501);
        ADD_FAILURE() << "printed";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message.find("janela de notas de entrada"), std::string::npos) << e.Message;
    }
    EXPECT_FALSE(impressora.printer.Aberto());
}

namespace {

// Stock movements of materials 5001 and 5002: those of note 701's items,
// one of note 501's item of the same material, one of no note.
void Movimentos() {
    // Rows 1 and 2 are note 701's items 1 (material 5002) and 3 (material 5001), keys 70101 and
    // 70103, with no document. Row 3 is note 501's item 50103, carrying 501's number 7310, and row
    // 4 has no item. Before numbering, Documentos gives - - 7310 555.
    TestDatabase::Get().Exec(R"SQL(
INSERT INTO torel_mat.conta_corrente_estoque (sequencial_conta_corrente, codigo_material, sequencial_item_entrada,
       data_movimento, quantidade, documento) VALUES
  (1, 5002, 70101, '2025-05-03', 300, NULL), (2, 5001, 70103, '2025-05-03', 1250.5, NULL),
  (3, 5001, 50103, '2025-05-03', 1250.5, 7310), (4, 5001, NULL, '2025-05-04', -80, 555);
)SQL");
}

std::string Documentos() {
    // NULL documents print as - and rows keep their key order, so the position shows which
    // movement changed.
    return Scalar("SELECT string_agg(coalesce(documento::text, '-'), ' ' ORDER BY sequencial_conta_corrente)"
                  " FROM torel_mat.conta_corrente_estoque");
}

std::string Sequencia(int empresa) {
    // A company without a row gives an empty result, as company 22 does.
    return Scalar("SELECT sequencia_nota FROM torel_mat.nota_saida_sequencia WHERE codigo_empresa = " +
                  std::to_string(empresa));
}

TNumeracaoNota Pedido(int nota, int empresa = 21) {
    // Both keys travel as doubles; the company defaults to 21, the one with a sequence row.
    return {.programa = "/*PRG# 1688*/", .empresa = double(empresa), .nota = double(nota)};
}

}  // namespace

// Notes 701 (company 21) and 702 (company 22) are written unnumbered and unmarked before each
// test. The movements come after them because they refer to 701's item keys.
class Numeracao : public LayoutsJanela {
protected:
    void SetUp() override {
        LayoutsJanela::SetUp();
        Nota{.chave = 701, .numero = 0, .usoInterno = "NULL"}.Grava();
        Nota{.chave = 702, .empresa = 22, .numero = 0, .usoInterno = "NULL"}.Grava();
        Movimentos();
    }
};

TEST_F(Numeracao, TheNextNumberGoesToTheSequenceTheNoteItsOwnMovementsAndTheWindowsRow) {
    Janela janela(701);
    // A change the user made on the window and has not saved.
    janela.Escolhe("observacoes", rtl::Variant("Conferir lacres."));
    // At 999999 the next is 1000000, whose six printed digits are zeros.
    EXPECT_EQ(NumeraNotaEntrada(janela, &janela, Pedido(701)), 1000001);
    // Only the last six digits print: 1000001 gives 000001.
    EXPECT_EQ(TextoNumeroNota(1000001), "000001");
    // The numbering ends its own transaction.
    EXPECT_FALSE(conexao.Database().InTransaction());

    EXPECT_EQ(Sequencia(21), "1000001");
    // The mark and the number are stored together: I, then 1000001.
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 701), "I1000001");
    EXPECT_EQ(Coluna("observacoes", 701), kObservacoes);  // the window's change is the host's to save
    // The note's own movements; note 501's movement of the same material and
    // the movement of no note keep their documents.
    EXPECT_EQ(Documentos(), "1000001 1000001 7310 555");

    // The window's row shows both the number the numbering wrote and the user's pending edit.
    db::TQuery& linha = *janela.q;
    EXPECT_EQ(linha.FieldByName("nota_entrada")->AsFloat(), 1000001);
    EXPECT_EQ(linha.FieldByName("uso_interno")->AsString(), "I");
    EXPECT_EQ(linha.FieldByName("observacoes")->AsString(), "Conferir lacres.");
    EXPECT_TRUE(linha.UpdatesPending());
    // What the numbering wrote is stored data: dropping the user's change
    // leaves it.
    linha.CancelUpdates();
    // After cancelling, the edit reverts to the stored text while the number stays, so the
    // numbering's values are part of the row's base values, not a pending change.
    EXPECT_FALSE(linha.UpdatesPending());
    EXPECT_EQ(linha.FieldByName("nota_entrada")->AsFloat(), 1000001);
    EXPECT_EQ(linha.FieldByName("observacoes")->AsString(), kObservacoes);

    // Without a change of the user's the row has nothing pending.
    Nota{.chave = 703, .numero = 0, .usoInterno = "NULL"}.Grava();
    // A second note takes the next number, 1000002, and its row is left with nothing to apply.
    Janela outra(703);
    EXPECT_EQ(NumeraNotaEntrada(outra, &outra, Pedido(703)), 1000002);
    EXPECT_FALSE(outra.q->UpdatesPending());
    EXPECT_EQ(outra.q->FieldByName("nota_entrada")->AsFloat(), 1000002);
}

TEST_F(Numeracao, ANoteNumberedMeanwhileKeepsItsNumberAndNothingIsWritten) {
    Janela janela(701);
    // The window is open before the other station numbers the note with 1000044.
    TestDatabase::Get().Exec("UPDATE torel_mat.nota_entrada SET uso_interno = 'I', nota_entrada = 1000000 + 44"
                             " WHERE sequencial_nota_entrada = 701");
    // The stored number comes back as it is. The sequence and the movement documents keep their
    // values, and the window's row is refreshed to 1000044.
    EXPECT_EQ(NumeraNotaEntrada(janela, &janela, Pedido(701)), 1000044);
    EXPECT_EQ(Sequencia(21), "999999");
    EXPECT_EQ(Documentos(), "- - 7310 555");
    EXPECT_EQ(janela.q->FieldByName("nota_entrada")->AsFloat(), 1000044);
}

TEST_F(Numeracao, ACompanyWithoutASequenceRowIsRefusedAndNothingChanges) {
    Janela janela(702);
    ui::test::TScript script;
    // The script expects exactly this message and answers OK before the silent EAbort.
    script.Message("A empresa 22 não tem sequência de notas de saída: a nota não foi numerada nem impressa.")
        .Answer(ui::mrOk);
    EXPECT_THROW(NumeraNotaEntrada(janela, &janela, Pedido(702, 22)), rtl::EAbort);
    // Still unmarked with number 0, and company 22 still has no sequence row.
    EXPECT_EQ(Coluna("coalesce(uso_interno, '-') || nota_entrada", 702), "-0");
    EXPECT_EQ(Sequencia(22), "");
    EXPECT_EQ(janela.q->FieldByName("nota_entrada")->AsFloat(), 0);
    EXPECT_FALSE(janela.q->UpdatesPending());
    EXPECT_FALSE(conexao.Database().InTransaction());
}

namespace {

// Whether another connection can take the numbering's lock at once.
bool SequenciaLivre() {
    try {
        // NOWAIT makes the lock fail at once, instead of waiting, if another transaction holds a
        // conflicting lock on the table. Exec reports that failure as a runtime_error, read here
        // as the lock being taken.
        TestDatabase::Get().Exec("BEGIN; LOCK TABLE torel_mat.nota_saida_sequencia IN EXCLUSIVE MODE NOWAIT; ROLLBACK;");
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

TEST_F(Numeracao, ANoteDeletedByAnotherStationTakesNoNumberAndNothingIsWritten) {
    Janela janela(701);
    // The window opens first and the note is deleted afterwards, so the window still holds the
    // row.
    TestDatabase::Get().Exec(SqlExcluiNota(701));
    ui::test::TScript script;
    script.Message("A nota de entrada foi excluída por outra estação: nada foi numerado nem impresso.")
        .Answer(ui::mrOk);
    EXPECT_THROW(NumeraNotaEntrada(janela, &janela, Pedido(701)), rtl::EAbort);
    script.Verify();
    EXPECT_EQ(Sequencia(21), "999999");
    EXPECT_EQ(janela.q->FieldByName("nota_entrada")->AsFloat(), 0);
    EXPECT_FALSE(janela.q->UpdatesPending());
    EXPECT_FALSE(conexao.Database().InTransaction());
    // The lock on the sequence table must be released after the refusal.
    EXPECT_TRUE(SequenciaLivre());
}

TEST_F(Numeracao, InsideTheHostsTransactionTheNumberIsCommittedWithItAndTheHostsRollbackFreesNothing) {
    db::TDatabase& base = conexao.Database();
    // The host opens a transaction holding an uncommitted change to note 503.
    base.StartTransaction();
    base.Connection().Execute("UPDATE torel_mat.nota_entrada SET observacoes = 'do host'"
                              " WHERE sequencial_nota_entrada = 503", {});
    Janela janela(701);
    EXPECT_EQ(NumeraNotaEntrada(janela, &janela, Pedido(701)), 1000001);
    // Seen by every other connection, and the numbering free for them.
    EXPECT_EQ(Sequencia(21), "1000001");
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 701), "I1000001");
    EXPECT_EQ(Documentos(), "1000001 1000001 7310 555");
    EXPECT_TRUE(SequenciaLivre());
    // What the host held open went with the number's commit.
    EXPECT_EQ(Coluna("observacoes", 503), "do host");
    EXPECT_FALSE(janela.q->UpdatesPending());

    // Rolling back afterwards finds nothing of the number's left to undo.
    base.Rollback();
    EXPECT_EQ(Sequencia(21), "1000001");
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 701), "I1000001");
    Nota{.chave = 703, .numero = 0, .usoInterno = "NULL"}.Grava();
    // A new host transaction for note 703 gives 1000002, which also outlives the host's rollback.
    base.StartTransaction();
    Janela proxima(703);
    EXPECT_EQ(NumeraNotaEntrada(proxima, &proxima, Pedido(703)), 1000002);
    base.Rollback();
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 703), "I1000002");
}

TEST_F(Numeracao, InsideTheHostsTransactionAFailedOrRefusedNumberingUndoesOnlyItsOwnWorkAndFreesTheLock) {
    // The note's update fails on the server.
    Nota{.chave = 704, .numero = 0, .usoInterno = "NULL"}.Grava();
    // Any update of note 704 raises on the server, so the numbering's own write fails while other
    // notes still update normally.
    TestDatabase::Get().Exec(R"SQL(
CREATE FUNCTION pg_temp_recusa() RETURNS trigger LANGUAGE plpgsql AS
  $$ BEGIN RAISE EXCEPTION 'nota 704 recusada'; END $$;
CREATE TRIGGER recusa_704 BEFORE UPDATE ON torel_mat.nota_entrada
  FOR EACH ROW WHEN (NEW.sequencial_nota_entrada = 704) EXECUTE FUNCTION pg_temp_recusa();
)SQL");
    db::TDatabase& base = conexao.Database();
    // Reads through the test connection, the one inside the host's transaction, so it sees the
    // host's uncommitted change.
    auto valor = [&](const std::string& sql) {
        auto q = conexao.Query(sql);
        q->Open();
        return q->Fields(0)->AsString();
    };
    struct Caso {
        const char* nome;
        int nota, empresa;
        bool recusa;  // refused with the message and the silent abort
    } casos[] = {
        {"failing update", 704, 21, false},
        {"company without numbering", 702, 22, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        base.StartTransaction();
        base.Connection().Execute("UPDATE torel_mat.nota_entrada SET observacoes = 'do host'"
                                  " WHERE sequencial_nota_entrada = 503", {});
        Janela janela(c.nota);
        ui::test::TScript script;
        if (c.recusa) {
            script.Message("A empresa 22 não tem sequência de notas de saída: a nota não foi numerada nem impressa.")
                .Answer(ui::mrOk);
            EXPECT_THROW(NumeraNotaEntrada(janela, &janela, Pedido(c.nota, c.empresa)), rtl::EAbort);
        } else {
            // A server error surfaces as an rtl::Exception, not necessarily the silent EAbort.
            EXPECT_THROW(NumeraNotaEntrada(janela, &janela, Pedido(c.nota, c.empresa)), rtl::Exception);
        }
        // Either way the host's transaction is still open, the lock is free, the host's change to
        // 503 survives and the note is unchanged.
        ASSERT_TRUE(base.InTransaction());
        EXPECT_TRUE(SequenciaLivre());
        EXPECT_EQ(valor("SELECT observacoes FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 503"),
                  "do host");
        EXPECT_EQ(valor("SELECT coalesce(uso_interno, '-') || nota_entrada FROM torel_mat.nota_entrada"
                        " WHERE sequencial_nota_entrada = " + std::to_string(c.nota)),
                  "-0");
        EXPECT_EQ(janela.q->FieldByName("nota_entrada")->AsFloat(), 0);
        // The host's transaction is still the host's to end.
        EXPECT_EQ(Coluna("observacoes", 503), "");
        // Each case ends the host transaction itself; the sequence was never advanced.
        base.Rollback();
        EXPECT_EQ(Sequencia(21), "999999");
    }
}

class LayoutsNumerados : public LayoutsJanela {
protected:
    // Suite notes: 801 is unnumbered with 21 items, 803 and 806 are already numbered 1234567, 807
    // has zero-valued test items, and the others are sized around each form's page breaks.
    static void SetUpTestSuite() {
        LayoutsJanela::SetUpTestSuite();
        Nota{.chave = 801, .itens = 21, .numero = 0, .usoInterno = "NULL"}.Grava();
        Nota{.chave = 802, .itens = 20}.Grava();
        Nota{.chave = 803, .itens = 38, .numero = 1234567}.Grava();
        Nota{.chave = 811, .itens = 15}.Grava();
        Nota{.chave = 812, .itens = 16}.Grava();
        Nota{.chave = 813, .itens = 31}.Grava();
        Nota{.chave = 806, .itens = 37, .numero = 1234567}.Grava();
        Nota{.chave = 807, .itens = 21, .valorUnitario = "0"}.Grava();
        Nota{.chave = 817, .itens = 26}.Grava();
        Nota{.chave = 818, .itens = 27}.Grava();
    }
};

TEST_F(LayoutsNumerados, EachFormPrintsItsPagesWithTheTotalsCarriedForward) {
    struct Caso {
        const char* golden;
        TRotinaImpressao rotina;
        int nota;
        double propriedade;
        size_t paginas;
    } casos[] = {
        // A note numbered already prints its number and changes nothing.
        {"morvane_20", imprime_nota_entrada_morvane, 802, 0, 1},
        {"morvane_21", imprime_nota_entrada_morvane, 801, 0, 2},  // numbered now: 1000001
        {"morvane_38", imprime_nota_entrada_morvane, 803, 21, 3},
        {"lumbrisa_15", imprime_nota_entrada_lumbrisa, 811, 0, 1},
        {"lumbrisa_16", imprime_nota_entrada_lumbrisa, 812, 0, 2},
        {"lumbrisa_31", imprime_nota_entrada_lumbrisa, 813, 0, 3},
        // The item that fills the second page leaves the totals a page of their own.
        {"morvane_37", imprime_nota_entrada_morvane, 806, 21, 3},
        // Nothing to bring forward: item 20 opens the second page.
        {"morvane_21_sem_valor", imprime_nota_entrada_morvane, 807, 0, 2},
        {"lumbrisa_26", imprime_nota_entrada_lumbrisa, 817, 0, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        ui::test::TScript script;  // no message
        Impressora impressora;
        Janela janela(c.nota);
        janela.propriedade = c.propriedade;
        c.rotina(&janela, &impressora.printer, c.nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        // Pages are counted as form feeds plus one: 21 items on Morvane give one feed, so two
        // pages.
        EXPECT_EQ(size_t(std::count(impressora.paginas[0].begin(), impressora.paginas[0].end(), '\f')) + 1,
                  c.paginas);
        EXPECT_FALSE(impressora.printer.Aberto());
        // Checked on 802, the first case, before 801 takes a number.
        if (c.nota == 802) {
            EXPECT_EQ(Sequencia(21), "999999");
        }
    }
    // Across all cases, only note 801 took a number.
    EXPECT_EQ(Sequencia(21), "1000001");
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 801), "I1000001");
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 803), "I1234567");  // a reprint stores nothing
    // Note 803 ran with property 21, yet as a reprint it stores no property.
    EXPECT_EQ(Coluna("coalesce(id_propriedade_rural, 0)", 803), "0");
}

TEST_F(LayoutsNumerados, MorvaneStoresTheWindowsRuralPropertyWithTheNumber) {
    Nota{.chave = 804, .numero = 0, .usoInterno = "NULL"}.Grava();
    Impressora impressora;
    Janela janela(804);
    // Property 21 is the cooperative's rural property from Cadastros, the one with no district,
    // city or state.
    janela.propriedade = 21;
    imprime_nota_entrada_morvane(&janela, &impressora.printer, 804);
    // Stored with the mark and the number in one row: I1000001/21.
    EXPECT_EQ(Coluna("uso_interno || nota_entrada || '/' || id_propriedade_rural", 804), "I1000001/21");
    EXPECT_EQ(janela.q->FieldByName("nota_entrada")->AsFloat(), 1000001);
    EXPECT_FALSE(janela.q->UpdatesPending());
}

TEST_F(LayoutsNumerados, ABroughtForwardLineStandsOnlyRightBeforeAnItem) {
    // The item that fills the second page ends the items: the totals come
    // on a third page that brings nothing forward.
    struct Caso {
        const char* nome;
        TRotinaImpressao rotina;
        int nota;
    } casos[] = {{"morvane", imprime_nota_entrada_morvane, 806},
                 {"morvane novo", ImprimeNotaEntradaMorvaneNovo, 806},
                 {"lumbrisa", imprime_nota_entrada_lumbrisa, 818}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Impressora impressora;
        Janela janela(c.nota);
        c.rotina(&janela, &impressora.printer, c.nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        std::istringstream in(impressora.paginas[0]);
        std::vector<std::string> linhas;
        for (std::string l; std::getline(in, l);) linhas.push_back(l);
        int trazidas = 0;
        for (size_t i = 0; i < linhas.size(); ++i) {
            // Each DE TRANSPORTE line must be followed directly by a test item, so a
            // brought-forward line never stands just before the totals.
            if (linhas[i].find("DE TRANSPORTE") == std::string::npos) continue;
            ++trazidas;
            ASSERT_LT(i + 1, linhas.size());
            EXPECT_NE(linhas[i + 1].find("ITEM DE TESTE"), std::string::npos) << linhas[i + 1];
        }
        // One brought-forward line and two form feeds mean three pages, the last holding only the
        // totals.
        EXPECT_EQ(trazidas, 1);
        EXPECT_EQ(std::count(impressora.paginas[0].begin(), impressora.paginas[0].end(), '\f'), 2);
    }
}

TEST_F(LayoutsNumerados, TheNewerMorvanePrintsTheItemsIpi) {
    Nota{.chave = 805}.Grava();
    // Item 80501 is the note's first key, material 5002, LINGUICA TOSCANA; 238.5 is its IPI value.
    TestDatabase::Get().Exec("UPDATE torel_mat.item_entrada SET ipi = 5, valor_ipi = 238.5"
                             " WHERE sequencial_item_entrada = 80501");
    Impressora impressora;
    Janela janela(805);
    ImprimeNotaEntradaMorvaneNovo(&janela, &impressora.printer, 805);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    // LINGUICA TOSCANA, the second item: its total at 111 in 11, the ICMS
    // rate at 123 and the IPI rate at 127 in 3, the IPI value at 129 in 9.
    const std::string linha = Linha(impressora.paginas[0], 20);
    EXPECT_NE(linha.find("LINGUICA TOSCANA"), std::string::npos);
    // substr(110) starts at column 111, so the text begins with the total's 11-column field.
    EXPECT_EQ(linha.substr(110), "   4.770,00  7%  5   238,50");
}

TEST_F(LayoutsNumerados, LumbrisaNumbersNothingWhenTheSetUpIsCancelledOrNoCarrierIsFound) {
    Nota{.chave = 814, .numero = 0, .usoInterno = "NULL"}.Grava();
    Nota{.chave = 815, .transportadora = "NULL", .numero = 0, .usoInterno = "NULL"}.Grava();
    {
        Impressora impressora;
        // Refusing the printer setup aborts before numbering, so note 814 stays -0.
        impressora.aceitaSetup = false;
        Janela janela(814);
        EXPECT_THROW(imprime_nota_entrada_lumbrisa(&janela, &impressora.printer, 814), rtl::EAbort);
        EXPECT_TRUE(impressora.paginas.empty());
        EXPECT_FALSE(impressora.printer.Aberto());
    }
    {
        Impressora impressora;
        Janela janela(815);  // no carrier on the window either
        // Neither the note nor the window names a carrier, so nothing prints and no exception is
        // raised.
        imprime_nota_entrada_lumbrisa(&janela, &impressora.printer, 815);
        EXPECT_TRUE(impressora.paginas.empty());
        EXPECT_FALSE(impressora.printer.Aberto());
        // With the window's carrier it prints and numbers.
        janela.Escolhe("sequencial_transportadora", rtl::Variant(22));
        imprime_nota_entrada_lumbrisa(&janela, &impressora.printer, 815);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        EXPECT_EQ(Linha(impressora.paginas[0], 47, 4).find("Rodonorte Transportes Ltda"), 0u);
    }
    EXPECT_EQ(Coluna("coalesce(uso_interno, '-') || nota_entrada", 814), "-0");
    EXPECT_EQ(Coluna("uso_interno || nota_entrada", 815), "I1000001");
    EXPECT_EQ(Sequencia(21), "1000001");
}

TEST_F(LayoutsNumerados, ANoteDeletedByAnotherStationAtTheSetUpIsNeitherNumberedNorPrinted) {
    Nota{.chave = 824, .numero = 0, .usoInterno = "NULL"}.Grava();
    Impressora impressora;
    // noSetup runs while the printer setup is open; here it deletes the note through the other
    // connection.
    impressora.noSetup = [] { TestDatabase::Get().Exec(SqlExcluiNota(824)); };
    Janela janela(824);
    ui::test::TScript script;  // read after the dialog, the note is not there to print
    // No throw is expected. After one setup the routine finds the note gone and returns with
    // nothing printed or numbered and no transaction left open.
    imprime_nota_entrada_lumbrisa(&janela, &impressora.printer, 824);
    EXPECT_EQ(impressora.setups, 1);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_FALSE(impressora.printer.Aberto());
    EXPECT_EQ(Sequencia(21), "999999");
    EXPECT_FALSE(conexao.Database().InTransaction());
}

TEST_F(LayoutsNumerados, AnItemThatAnotherStationAddsAtTheSetUpPrintsWithTheTotalsThatCountIt) {
    Nota{.chave = 826}.Grava();
    Impressora impressora;
    // Added during the setup: item 82604 on material 5104, worth 1000, with the note's totals
    // raised from 27779.2 to 28779.2.
    impressora.noSetup = [] {
        TestDatabase::Get().Exec(
            "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
            " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
            " VALUES (82604, 826, 5104, 1, 'UN', 1000, 1000, '000', 12);"
            "UPDATE torel_mat.nota_entrada SET total_produtos = 28779.2, valor_total = 28779.2"
            " WHERE sequencial_nota_entrada = 826");
    };
    Janela janela(826);
    imprime_nota_entrada_lumbrisa(&janela, &impressora.printer, 826);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    const std::string& pagina = impressora.paginas[0];
    EXPECT_NE(pagina.find("ITEM DE TESTE 04"), std::string::npos);
    // Both total lines, read from column 80, must show the raised value, so items and totals are
    // read after the setup.
    EXPECT_NE(Linha(pagina, 42, 80).find("28.779,20"), std::string::npos) << Linha(pagina, 42, 80);
    EXPECT_NE(Linha(pagina, 44, 80).find("28.779,20"), std::string::npos) << Linha(pagina, 44, 80);
}

TEST_F(LayoutsNumerados, ACompanyWithoutNumberingIsRefusedBeforeAnythingPrints) {
    Nota{.chave = 816, .empresa = 22, .numero = 0, .usoInterno = "NULL"}.Grava();
    Impressora impressora;
    Janela janela(816);
    ui::test::TScript script;
    script.Message("A empresa 22 não tem sequência de notas de saída: a nota não foi numerada nem impressa.")
        .Answer(ui::mrOk);
    // Morvane refuses with the numbering's message before printing anything.
    EXPECT_THROW(imprime_nota_entrada_morvane(&janela, &impressora.printer, 816), rtl::EAbort);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_FALSE(impressora.printer.Aberto());
    EXPECT_EQ(Coluna("coalesce(uso_interno, '-') || nota_entrada", 816), "-0");
}

TEST_F(LayoutsNumerados, InsideTheHostsTransactionTheNumberIsStoredForEveryoneBeforeThePaperIsWritten) {
    struct Caso {
        const char* nome;
        TRotinaImpressao rotina;
        int nota;
    } casos[] = {{"morvane", imprime_nota_entrada_morvane, 821},
                 {"morvane novo", ImprimeNotaEntradaMorvaneNovo, 822},
                 {"lumbrisa", imprime_nota_entrada_lumbrisa, 823}};
    db::TDatabase& base = conexao.Database();
    // Notes 821, 822 and 823 take 1000001, 1000002 and 1000003 in turn.
    int esperado = 1000000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Nota{.chave = c.nota, .numero = 0, .usoInterno = "NULL"}.Grava();
        ++esperado;
        Impressora impressora;
        std::string naImpressao;
        bool livre = false;
        // aoImprimir runs when the paper is written. It records the stored mark and sequence, and
        // whether the lock is free, all through the other connection.
        impressora.aoImprimir = [&] {
            naImpressao = Coluna("uso_interno || nota_entrada", c.nota) + " " + Sequencia(21);
            livre = SequenciaLivre();
        };
        base.StartTransaction();
        Janela janela(c.nota);
        c.rotina(&janela, &impressora.printer, c.nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        const std::string numero = std::to_string(esperado);
        // At print time the number was already committed, for example I1000001 1000001 in the
        // first case.
        EXPECT_EQ(naImpressao, "I" + numero + " " + numero);
        EXPECT_TRUE(livre);
        // The host lets its transaction go: the printed number stays taken.
        base.Rollback();
        EXPECT_EQ(Coluna("uso_interno || nota_entrada", c.nota), "I" + numero);
        EXPECT_EQ(Sequencia(21), numero);
    }
}
