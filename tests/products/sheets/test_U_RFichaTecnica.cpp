// The technical-sheet report: its layouts read back from the PDF with
// pdftotext, the placing of its text boxes from the prepared pages, and the
// window's checks, over a product of the test's own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <variant>

#include "framework/U_Erro.h"
#include "framework/U_TOREL.h"
#include "platform/report/fonts.h"
#include "platform/report/output.h"
#include "platform/report/picture.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "platform/ui/useractions.h"
#include "products/sheets/U_RFichaTecnica.h"
#include "tests/products/products_fixture.h"
#include "tests/support/produtos_gerados.h"
#include "tests/support/readback.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::TF_RFichaTecnica;
using products::TLayoutType;
using namespace productstest;

namespace {

// A 4 x 4 red PNG picture, as hexadecimal digits.
const char* const kPng =
    "89504e470d0a1a0a0000000d4948445200000004000000040802000000269309290000001049444154789c63f8cfc000470cc47100"
    "ae930ff1d05f239e0000000049454e44ae426082";

// Product 5 (code 106) with its sheet 901, which uses the component sheet
// 902, which uses 903, which uses 902 again. Product 4 (code 104) has no
// texts and no sheet.
const std::string kFicha = std::string(R"(
DELETE FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica >= 900;
DELETE FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica >= 900;
DELETE FROM torel_pcp.revisao_ficha_tecnica; DELETE FROM torel_rh.funcionario;
DELETE FROM torel.etiqueta; DELETE FROM torel_ven.produto_ean; DELETE FROM torel_ven.produto_pcp;
DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_ven.log_produto_fiscal;
DELETE FROM torel_ven.produto WHERE sequencial_produto IN (4, 5);
DELETE FROM torel_mat.material WHERE codigo_material BETWEEN 501 AND 506 OR codigo_material IN (105, 106);
DELETE FROM torel_pcp.idioma;
)") + kUsuario + R"(
INSERT INTO torel_mat.material (codigo_material, nome) VALUES (105, 'COSTELA'), (106, 'ACÉM'),
  (501, 'CAIXA PAPELÃO 20 KG'), (502, 'SACO VÁCUO'), (503, 'FITA ADESIVA'), (504, 'ETIQUETA TÉRMICA'),
  (505, 'BOBINA STRETCH'), (506, 'SAL GROSSO');
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao) VALUES
  (901, 901, 'P', 'ACÉM BOVINO'), (902, 902, 'C', 'KIT EMBALAGEM'), (903, 903, 'C', 'KIT PALETE');
INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo, id_ficha_tecnica_componente,
  codigo_material, especie, tipo_embalagem) VALUES
  (9001, 901, 'M', NULL, 502, 'E', 'P'), (9002, 901, 'C', 902, NULL, NULL, NULL),
  (9003, 901, 'M', NULL, 501, 'E', 'S'), (9004, 901, 'M', NULL, 506, 'M', NULL),
  (9005, 902, 'M', NULL, 503, 'E', 'P'), (9006, 902, 'C', 903, NULL, NULL, NULL),
  (9007, 903, 'M', NULL, 505, 'E', 'S'), (9008, 903, 'C', 902, NULL, NULL, NULL);
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  descricao_ministerio, registro_rotulo, dias_validade, peso_bruto, quantidade_minima_pecas, quantidade_maxima_pecas,
  peso_peca_minimo, peso_peca_maximo, temperatura_conservacao, tipo_embalagem_primaria, id_ficha_tecnica,
  caracteristica_produto, descritivo_embalagem_primaria, descritivo_emb_secundaria, usuario_criacao, data_criacao,
  destaca_ipi_base_calculo_icms, papel_imune, tipo_frete, credito_presumido) VALUES
  (5, 1, '106', 106, 'ACÉM BOVINO', 'ACÉM BOVINO RESFRIADO', '1234/0001', 30, 20.5, 8, 12, 1.2, 2.4,
   '0 a 4 °C', 'VC', 901, 'Corte do dianteiro, sem osso.', 'Saco a vácuo termoencolhível.',
   'Caixa de papelão ondulado.', 'joao', '2025-01-10', 1, 0, 'S', 2.5),
  (4, 1, '104', 105, 'COSTELA BOVINA', 'COSTELA BOVINA RESFRIADA', NULL, 30, 18, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2025-01-11', 0, 0, 'C', NULL);
INSERT INTO torel_ven.produto_ean VALUES (71, 5, '13', '7891234000066'), (72, 5, '14', '17891234000063'),
  (73, 5, '13', '7891234000099');
INSERT INTO torel_pcp.idioma VALUES (1, 'INGLÊS');
INSERT INTO torel_ven.produto_pcp VALUES (71, 5, 1, 'BEEF CHUCK');
INSERT INTO torel_rh.funcionario VALUES (1, 'JOÃO DA SILVA', 'JOAO'), (2, 'MARIA SOUZA', 'MSOUZA');
INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,
  situacao_aprovacao, usuario_aprovacao) VALUES
  (71, 106, '2025-01-20', 'B', 'A', NULL), (72, 106, '2025-02-20', 'D', 'A', 'MSOUZA');
INSERT INTO torel_pcp.revisao_ficha_tecnica (id_revisao_ficha_tecnica, sequencial_produto, numero_revisao,
  data_revisao, descricao) VALUES
  (3, 5, 2, '2025-03-01', 'NOVO GTIN'), (1, 5, 1, '2025-02-01', 'AJUSTE DE PESO, PEÇAS'),
  (2, 5, 1, '2025-02-01', 'NOVA FOTO');
INSERT INTO torel_ven.tabela_nutricional VALUES
  (1, 5, 'Valor energético', '120 kcal', '6%'), (2, 5, 'Carboidratos', '0 g', '0%'),
  (3, 5, 'Proteínas', '21 g', '28%'), (4, 5, 'Gorduras totais', '4 g', '7%'), (5, 5, 'Sódio', '60 mg', '3%');
INSERT INTO torel_ven.log_produto_fiscal (id_log_produto_fiscal, sequencial_produto, data, usuario, campo,
  valor_anterior, valor_novo, situacao_aprovacao) VALUES
  (1, 5, '2025-04-01 09:30', 'FISCAL1', 'NBM', '0201', '0202', 'P'),
  (2, 5, '2025-03-01 09:30', 'FISCAL1', 'HAM', '1', '2', 'A');
INSERT INTO torel_pcp.padrao_produto VALUES (1, 5, 'Q', 'pH', '5,4 a 5,8'), (2, 5, 'M', 'Salmonella', 'Ausente');
INSERT INTO torel_pcp.imagens_ficha_tecnica VALUES
  (1, 5, 'PR', decode(')" + kPng + R"(', 'hex'), 'Peça inteira', 'foto_peca.jpg'),
  (2, 5, 'EP', decode(')" + kPng + R"(', 'hex'), 'Saco fechado', 'saco.png'),
  (3, 4, 'PR', decode(')" + kPng + R"(', 'hex'), 'Costela', 'costela.png');
)";

// Every test reloads kFicha and builds a fresh window, so no test depends on what an earlier one
// printed, ticked or changed in the database.
class FichaTecnica : public ::testing::Test {
protected:
    // The data is written before the window is created, so the window's queries find the test's
    // rows. The global error form is in place before the window exists.
    void SetUp() override {
        Sql(kFicha);
        framework::F_Erro = CreateForm<framework::TF_Erro>(Application);
        janela = CreateForm<TF_RFichaTecnica>(&owner);
    }
    // The window is freed before the error form. F_Erro is set back to null so that nothing after
    // the test reaches a freed form.
    void TearDown() override {
        janela->Free();
        framework::F_Erro->Free();
        framework::F_Erro = nullptr;
    }
    // -layout keeps the columns of one printed row on one text line, which the line-distance tests
    // rely on. "-" sends the text to standard output. 2>&1 makes any pdftotext error message part
    // of the returned text, so it shows in failed assertions.
    static std::string Texto(const std::string& pdf) {
        return testsupport::Output("pdftotext -layout '" + pdf + "' - 2>&1");
    }
    // Generates the PDF for a sequential product number and a layout, then returns its text as
    // pdftotext reads it back.
    std::string Pdf(int produto, TLayoutType layout) { return Texto(janela->gerarPDF(Variant(produto), layout)); }

    // The texts of the prepared pages, each with its page and baseline.
    struct Linha {
        // A 0-based index into the prepared pages, not the printed page number.
        size_t pagina;
        // The baseline in points from the page top. The tests divide distances by 72 to get
        // inches.
        double y;
        String texto;
    };
    // Walks pages and then items in drawing order and keeps only text runs. Rectangles, pictures
    // and check boxes are skipped.
    static std::vector<Linha> Textos(const report::TPages& pages) {
        std::vector<Linha> linhas;
        for (size_t p = 0; p < pages.size(); ++p)
            for (const auto& item : pages[p].Items)
                if (auto* t = std::get_if<report::TTextRun>(&item)) linhas.push_back({p, t->Baseline, t->Text});
        return linhas;
    }
    // Returns the first run whose text matches exactly, or null. The pointer points into the
    // vector, so the vector must outlive it.
    static const Linha* Acha(const std::vector<Linha>& linhas, const String& texto) {
        for (const auto& l : linhas)
            if (l.texto == texto) return &l;
        return nullptr;
    }
    // Reproduces what the window does before previewing: it sets the product and the layout
    // letter, then reopens the main query with the company and product. Closing first makes the
    // new parameters take effect. The returned pages are the report's own.
    const report::TPages& Prepara(int produto, const char* letra) {
        janela->setSequencialProduto(Variant(produto));
        janela->tipoRelatorio = letra;
        janela->Q_ProdutoPrincipal->Close();
        janela->Q_ProdutoPrincipal->ParamByName("CODIGO_EMPRESA")->SetValue(framework::RetornaEmpresa());
        janela->Q_ProdutoPrincipal->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Variant(produto));
        janela->Q_ProdutoPrincipal->Open();
        return janela->ppRelatorio->Prepare();
    }

    // The PDF files of this program in a temporary folder of its own, as
    // the tests run side by side under one user.
    TPastaTemporaria temporaria{"ficha_tecnica"};
    // The connection the window's queries run on. It is built after the temporary folder and
    // destroyed before it.
    TestConnection conn;
    rtl::TComponent owner;
    TPesquisa5 pesquisa;
    // Created in SetUp with owner as its owner, and freed explicitly in TearDown.
    TF_RFichaTecnica* janela = nullptr;
};

// Product 5 is the test's sequential number, so the file is named Produto5.pdf. Several expected
// strings are derived from the data. Revision 2 prints as "002". The pieces 8 and 12 print as "8 à
// 12 pças". The weights 1.2 and 2.4 print with comma decimals. The two revisions numbered 1 are
// joined as "AJUSTE DE PESO, PEÇAS;NOVA FOTO".
TEST_F(FichaTecnica, ThePdfOfTheResearchLayoutHoldsItsSectionsAndIsWrittenToThePrivateFolder) {
    const String arquivo = janela->gerarPDF(Variant(5), products::ltPD);
    EXPECT_EQ(std::filesystem::path(arquivo).filename(), "Produto5.pdf");
    struct stat pasta {};
    // The folder must exist, be readable and writable only by its owner (mode 0700), and belong to
    // the user running the test.
    ASSERT_EQ(::stat(std::filesystem::path(arquivo).parent_path().c_str(), &pasta), 0);
    EXPECT_EQ(pasta.st_mode & 0777, 0700u);
    EXPECT_EQ(pasta.st_uid, ::getuid());
    const std::string texto = Texto(arquivo);
    for (const char* esperado : {
             "FICHA TÉCNICA DE CORTES \"IN NATURA\"", "NÚMERO DA REVISÃO", "002", "ACÉM BOVINO RESFRIADO",
             "7891234000066", "17891234000063", "8 à 12 pças", "1,2 kg à 2,4 kg", "20,5 kg",
             "CARACTERÍSTICAS DA QUALIDADE", "5,4 a 5,8", "PADRÃO MICROBIOLÓGICO", "Salmonella",
             "Corte do dianteiro, sem osso.", "EMBALAGEM PRIMÁRIA", "SACO VÁCUO",
             // a material of a component sheet, and of the component's component
             "FITA ADESIVA", "EMBALAGEM SECUNDÁRIA", "CAIXA PAPELÃO 20 KG", "BOBINA STRETCH", "REVISÃO",
             "INCLUSÃO", "AJUSTE DE PESO, PEÇAS;NOVA FOTO", "NOVO GTIN", "Elaboração:", "JOÃO DA SILVA",
             "Aprovado por:", "MARIA SOUZA", "DALVIREM Software", "Peça inteira", "Saco fechado"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // Item 9004 has species 'M', and only species 'E' items print as packaging.
    EXPECT_EQ(texto.find("SAL GROSSO"), std::string::npos) << "not a packaging material";
    // Rows 71 and 73 are both of type '13'. Only row 71's GTIN is expected.
    EXPECT_EQ(texto.find("7891234000099"), std::string::npos) << "only the first GTIN-13";
    // The component sheets come round to each other: each material once.
    EXPECT_EQ(texto.find("FITA ADESIVA"), texto.rfind("FITA ADESIVA"));
    // The first page, for a person to look at.
    report::SavePagePng(janela->ppRelatorio->Pages().front(), "ficha_tecnica_pd.png");
}

// The folder is looked up under TMPDIR. Pointing TMPDIR at a missing subfolder of the test's own
// folder makes the lookup fail.
TEST_F(FichaTecnica, WithoutATemporaryFolderThePdfFailsAndSaysSo) {
    ::setenv("TMPDIR", (temporaria.Pasta() / "nao_existe").c_str(), 1);
    // An empty string is how the lookup reports that no folder is usable.
    EXPECT_EQ(TF_RFichaTecnica::RetornaPastaTemporaria(), "");
    try {
        janela->gerarPDF(Variant(5), products::ltPD);
        // Reached only when gerarPDF returns normally.
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(String(e.what()).find("pasta temporária do usuário não está disponível"), String::npos) << e.what();
    }
}

// Each row lists which sections one layout must show (true) or leave out (false), checked by a
// text found only in that section.
TEST_F(FichaTecnica, EachLayoutShowsItsOwnSections) {
    struct Caso {
        TLayoutType layout;
        bool descricoes, idiomas, nutricao, materiais, revisao;
    } casos[] = {
        {products::ltComercial, true, false, true, false, false},
        {products::ltExportacao, false, true, false, false, false},
        {products::ltFabrica, true, false, true, true, false},
        {products::ltPD, true, false, true, true, true},
    };
    for (const Caso& c : casos) {
        const std::string texto = Pdf(5, c.layout);
        // Names the layout's number in any failure, since all four layouts run in one test.
        SCOPED_TRACE(static_cast<int>(c.layout));
        auto tem = [&](const char* s) { return texto.find(s) != std::string::npos; };
        EXPECT_EQ(tem("Descrição Industrial"), c.descricoes);
        EXPECT_EQ(tem("Descrição Inglês"), c.idiomas);
        // Comes from the produto_pcp row for language 1 ("INGLÊS"), which also gives the
        // "Descrição Inglês" label.
        EXPECT_EQ(tem("BEEF CHUCK"), c.idiomas);
        EXPECT_EQ(tem("INFORMAÇÃO NUTRICIONAL"), c.nutricao);
        EXPECT_EQ(tem("Não estabelecidos"), c.nutricao);
        EXPECT_EQ(tem("SACO VÁCUO"), c.materiais);
        EXPECT_EQ(tem("BOBINA STRETCH"), c.materiais);
        EXPECT_EQ(tem("INCLUSÃO"), c.revisao);
        // In every main layout:
        EXPECT_TRUE(tem("CARACTERÍSTICAS DA QUALIDADE"));
        EXPECT_TRUE(tem("CARACTERÍSTICAS PRODUTO"));
        EXPECT_TRUE(tem("Saco a vácuo termoencolhível."));
        EXPECT_TRUE(tem("Caixa de papelão ondulado."));
        EXPECT_TRUE(tem("Código Produto:"));
    }
}

namespace {

// The lines of a text read back, and the line (0-based) of the first one
// holding TEXT from line FROM on; -1 when none.
std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> linhas;
    std::istringstream in(texto);
    // getline drops each '\n'. Line numbers run through the whole text without restarting at a
    // page.
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    return linhas;
}

int LinhaCom(const std::vector<std::string>& linhas, const std::string& texto, int de = 0) {
    // Clamping lets callers pass a start of -1 + 1 (0), or anything lower, when an earlier search
    // found nothing.
    for (int i = std::max(de, 0); i < int(linhas.size()); ++i)
        if (linhas[size_t(i)].find(texto) != std::string::npos) return i;
    return -1;
}

}  // namespace

TEST_F(FichaTecnica, EveryStandardPrintsItsNameAndReferenceWholeInEveryMainLayout) {
    // Names and references of their full length; the last name is longer
    // than its column and wraps, word by word.
    const std::string longo =
        "Contagem de micro-organismos aeróbios mesófilos e psicrotróficos em amostra indicativa "
        "colhida na expedição do entreposto";
    // Replaces the two standards of kFicha with five whose names and references are longer than
    // the short data used elsewhere.
    TestDatabase::Get().Exec(
        "DELETE FROM torel_pcp.padrao_produto;"
        "INSERT INTO torel_pcp.padrao_produto VALUES"
        " (1, 5, 'Q', 'Temperatura no centro geométrico da peça resfriada', '0 °C a 7 °C medidos na recepção'),"
        " (2, 5, 'M', 'Contagem de Escherichia coli em amostra indicativa', '< 5 x 10^3 UFC/g'),"
        " (3, 5, 'M', 'Staphylococcus coagulase positiva', '< 10^2 UFC/g'),"
        " (4, 5, 'M', 'Salmonella spp.', 'Ausência em 25 g'),"
        " (5, 5, 'M', '" + longo + "', '< 10^6 UFC/g (n = 5, c = 2)')");
    const std::pair<const char*, const char*> inteiros[] = {
        {"Temperatura no centro geométrico da peça resfriada", "0 °C a 7 °C medidos na recepção"},
        {"Contagem de Escherichia coli em amostra indicativa", "< 5 x 10^3 UFC/g"},
        {"Staphylococcus coagulase positiva", "< 10^2 UFC/g"},
        {"Salmonella spp.", "Ausência em 25 g"},
    };
    // The fiscal layout is left out because it has no standards section.
    for (TLayoutType layout : {products::ltComercial, products::ltExportacao, products::ltFabrica, products::ltPD}) {
        SCOPED_TRACE(static_cast<int>(layout));
        const std::string texto = Pdf(5, layout);
        const auto linhas = Linhas(texto);
        // Each standard on one line: its whole name, then its whole reference.
        for (const auto& [nome, referencia] : inteiros) {
            // Searches from the top, so only the first line naming the standard is checked.
            const int l = LinhaCom(linhas, nome);
            ASSERT_GE(l, 0) << nome << "\n" << texto;
            EXPECT_GT(linhas[size_t(l)].find(referencia), linhas[size_t(l)].find(nome)) << referencia << "\n" << texto;
        }
        // No text of the pages is cut at its box.
        for (const report::TPage& p : janela->ppRelatorio->Pages())
            for (const auto& item : p.Items)
                if (auto* t = std::get_if<report::TTextRun>(&item)) {
                    EXPECT_FALSE(t->Clip) << t->Text;
                }
        // The long one: its reference whole beside its first line, its
        // words in order on that line and the next ones.
        const int inicio = LinhaCom(linhas, "Contagem de micro-organismos");
        ASSERT_GE(inicio, 0) << texto;
        EXPECT_NE(linhas[size_t(inicio)].find("< 10^6 UFC/g (n = 5, c = 2)"), std::string::npos) << texto;
        std::string juntas;
        // Up to three lines are joined, as the wrapped name may run over the first line and the
        // next two.
        for (int i = inicio; i < inicio + 3 && i < int(linhas.size()); ++i) juntas += linhas[size_t(i)] + " ";
        size_t at = 0;
        std::istringstream palavras(longo);
        for (std::string p; palavras >> p;) {
            // Each word is searched from where the previous one was found. The words must
            // therefore appear in the same order as in longo, even with the reference text between
            // lines.
            at = juntas.find(p, at);
            ASSERT_NE(at, std::string::npos) << p << "\n" << texto;
        }
    }
}

// A hidden band that kept its height would push the following text down one or more blank lines,
// and the distance check below would catch it.
TEST_F(FichaTecnica, AHiddenSectionLeavesNoGapInAnyLayout) {
    // Pairs of texts of one layout that follow each other: the second one
    // on the next line or the one after, with a hidden section between
    // them or none.
    struct Caso {
        TLayoutType layout;
        std::vector<std::pair<const char*, const char*>> seguidos;
    } casos[] = {
        // The languages list hidden between the descriptions and the data.
        {products::ltComercial, {{"Descrição Industrial", "Código Produto:"}, {"Não estabelecidos", "CARACTERÍSTICAS PRODUTO"}}},
        // The descriptions hidden above the languages, nutrition between
        // the standards and the characteristics.
        {products::ltExportacao, {{"FICHA TÉCNICA DE CORTES", "Descrição Inglês"}, {"Descrição Inglês", "Código Produto:"},
                                  {"Salmonella", "CARACTERÍSTICAS PRODUTO"}}},
        {products::ltFabrica, {{"Descrição Industrial", "Código Produto:"}, {"Não estabelecidos", "CARACTERÍSTICAS PRODUTO"}}},
        {products::ltPD, {{"Descrição Industrial", "Código Produto:"}, {"Não estabelecidos", "CARACTERÍSTICAS PRODUTO"}}},
        {products::ltFiscal, {{"Percentual de Gás Natural", "ALTERAÇÕES"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        const std::string texto = Pdf(5, c.layout);
        const auto linhas = Linhas(texto);
        for (const auto& [antes, depois] : c.seguidos) {
            const int a = LinhaCom(linhas, antes);
            // Searching from a + 1 makes b the first matching line after a. This matters when the
            // same text appears higher up.
            const int b = LinhaCom(linhas, depois, a + 1);
            ASSERT_GE(a, 0) << antes << "\n" << texto;
            ASSERT_GT(b, a) << depois << "\n" << texto;
            // A gap of 1 or 2 lines allows for pdftotext putting a spacing row between sections.
            EXPECT_LE(b - a, 2) << antes << " / " << depois << "\n" << texto;
        }
    }
}

// The five rows fold into ceil(5 / 2) = 3 lines. Rows 1 to 3 fill the left columns and rows 4 and
// 5 the right ones. For example, row 4 ("Gorduras totais") sits beside row 1, and the third line's
// right side is empty.
TEST_F(FichaTecnica, NutritionLinesFoldIntoTwoColumns) {
    Prepara(5, "C");
    db::TQuery& q = *janela->Q_InformacaoNutricional;
    std::vector<std::vector<String>> linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas.push_back({q.FieldByName("DESCRICAO_1")->AsString(), q.FieldByName("QUANTIDADE_1")->AsString(),
                          q.FieldByName("DESCRICAO_2")->AsString(), q.FieldByName("PERCENTUAL_DIARIO_2")->AsString()});
    EXPECT_EQ(linhas, (std::vector<std::vector<String>>{{"Valor energético", "120 kcal", "Gorduras totais", "7%"},
                                                        {"Carboidratos", "0 g", "Sódio", "3%"},
                                                        {"Proteínas", "21 g", "", ""}}));
    // Without lines only the titles and the notes print.
    const std::string texto = Pdf(4, products::ltComercial);
    EXPECT_NE(texto.find("Quantidade por porção"), std::string::npos);
    EXPECT_NE(texto.find("Não estabelecidos"), std::string::npos);
}

TEST_F(FichaTecnica, AnEmptyTextGivesItsBoxsRoomToWhatFollows) {
    // Title at 0.02 in, frame at 0.25 in, the pictures' title 0.02 in into
    // their list: the pictures follow the frame's top when there is no
    // text, else the frame (one row of the text's face + 0.0937 in) and
    // 0.15 in more.
    auto distancia = [&](int produto) {
        auto linhas = Textos(Prepara(produto, "C"));
        const Linha* titulo = Acha(linhas, "CARACTERÍSTICAS PRODUTO");
        const Linha* fotos = Acha(linhas, "FOTOS");
        EXPECT_TRUE(titulo && fotos);
        if (!titulo || !fotos) return 0.0;
        EXPECT_EQ(titulo->pagina, fotos->pagina);
        // A baseline is the box top plus the font's ascent. The two ascents are taken off so the
        // distance runs from the title's top to the pictures' top, assuming a 9-point bold title
        // and an 8-point bold pictures title.
        const double ascentes = report::FontMetrics(report::TFontStyle{8, true}).Ascent -
                                report::FontMetrics(report::TFontStyle{9, true}).Ascent;
        // The difference is in points, and 72 points make one inch.
        return (fotos->y - titulo->y - ascentes) / 72.0;
    };
    // Product 4 has no characteristics text, so only the title-to-frame 0.25 in remains.
    EXPECT_NEAR(distancia(4), 0.25, 0.005);
    const double linha = report::FontMetrics(report::TFontStyle{8}).LineHeight / 72.0;
    // Product 5's one-sentence text takes a single row of the 8-point face.
    EXPECT_NEAR(distancia(5), 0.25 + linha + 0.0937 + 0.15, 0.005);
}

// Paragraphs a little shorter than 150 characters each take two rows of
// the face that draws them: the frame holds every one of those rows.
TEST_F(FichaTecnica, ALongTextStaysInsideItsFrame) {
    String paragrafo;
    // Three copies of a 45-character sentence come to 135 characters, under the 150 per row.
    for (int i = 0; i < 3; ++i) paragrafo += "Corte sem aponeurose e sem gordura aparente. ";
    ASSERT_LT(rtl::Length(paragrafo), 150);
    String texto;
    // Eight paragraphs separated by newlines, with none before the first, give 8 × 2 = 16 rows.
    for (int i = 0; i < 8; ++i) texto += (i ? "\n" : "") + paragrafo;
    // The text has no single quote, so it can go straight into the SQL literal.
    TestDatabase::Get().Exec("UPDATE torel_ven.produto SET caracteristica_produto = '" + texto +
                             "' WHERE sequencial_produto = 5");
    const report::TPages& pages = Prepara(5, "C");
    bool achado = false;
    for (const report::TPage& page : pages) {
        // The frame: the outlined box right below the section's title.
        const report::TTextRun* titulo = nullptr;
        for (const auto& item : page.Items)
            if (auto* t = std::get_if<report::TTextRun>(&item); t && t->Text == "CARACTERÍSTICAS PRODUTO") titulo = t;
        if (!titulo) continue;
        const report::TRectRun* moldura = nullptr;
        for (const auto& item : page.Items)
            if (auto* r = std::get_if<report::TRectRun>(&item); r && r->PenWidth > 0 && !moldura &&
                                                                r->Box.Top > titulo->Baseline)
                moldura = r;
        ASSERT_NE(moldura, nullptr);
        int linhas = 0;
        for (const auto& item : page.Items) {
            auto* t = std::get_if<report::TTextRun>(&item);
            // Every row of a paragraph holds one of the two words, so each counted run is one row
            // of the text.
            if (!t || (t->Text.find("aponeurose") == String::npos && t->Text.find("aparente") == String::npos)) continue;
            ++linhas;
            // Descent is line height minus ascent. Baseline plus descent is the bottom of the
            // row's letters.
            const double descida = report::FontMetrics(t->Font).LineHeight - report::FontMetrics(t->Font).Ascent;
            EXPECT_LE(t->Baseline + descida, moldura->Box.Bottom()) << t->Text;
            EXPECT_GE(t->Baseline, moldura->Box.Top);
        }
        EXPECT_EQ(linhas, 16) << "two rows a paragraph";
        achado = true;
        report::SavePagePng(page, "ficha_tecnica_texto_longo.png");
    }
    EXPECT_TRUE(achado);
}

// Image 1 is stored as PNG data under the name foto_peca.jpg. The drawn size must come from the
// data itself.
TEST_F(FichaTecnica, APngStoredUnderAJpegNameIsDrawn) {
    const report::TPages& pages = Prepara(5, "C");
    int figuras = 0;
    for (const auto& page : pages)
        for (const auto& item : page.Items)
            if (auto* img = std::get_if<report::TImageRun>(&item)) {
                ++figuras;
                // A width of 4 shows the data was decoded as the stored picture.
                EXPECT_EQ(report::PictureSize(*img->Data).Width, 4);
            }
    // Product 4's picture (image 3) belongs to another product and must not appear.
    EXPECT_EQ(figuras, 2);  // the product's and the primary packaging's
    const String png = report::PagePng(pages.front());
    // The page must actually render to a PNG of some size.
    EXPECT_GT(png.size(), 100u);
}

TEST_F(FichaTecnica, ProductsInTheWorkTableUnderKeyOnePrintAsFurtherGroupsWithTheirOwnPageNumbers) {
    // Key 1 of the work table receives sequential product 4, on top of product 5 chosen for the
    // report.
    framework::LimpaClausulaIn(1);
    framework::InsereClausulaIn(1, Variant(4));
    auto linhas = Textos(Prepara(5, "C"));
    // Cleared right after preparing and before any assertion can stop the test, so the entry does
    // not reach later tests.
    framework::LimpaClausulaIn(1);
    const Linha* costela = Acha(linhas, "COSTELA BOVINA");
    const Linha* acem = Acha(linhas, "ACÉM BOVINO");
    ASSERT_TRUE(costela && acem);
    EXPECT_LT(costela->pagina, acem->pagina);  // code 104 before 106, each from a new page
    const report::TPages& pages = janela->ppRelatorio->Pages();
    // Each product's group restarts its own page numbering at 1.
    EXPECT_EQ(pages[costela->pagina].Number, 1);
    EXPECT_EQ(pages[acem->pagina].Number, 1);
    // Confirms product 106's group begins on a new page, not on page 0.
    EXPECT_GT(acem->pagina, 0u);
}

// The result is rows × the given row height (0.5). A line of up to 150 characters is one row and
// 151 characters are two. "" gives 0, and "a\n\nb" gives 2 rows, so an empty line adds none.
TEST_F(FichaTecnica, TextHeightsCountRowsPerLine) {
    struct Caso {
        String texto;
        int linha;
        float esperado;
    } casos[] = {
        {"", 150, 0},
        {"abc", 150, 0.5},
        {String(150, 'x'), 150, 0.5},
        {String(151, 'x'), 150, 1.0},
        {"a\n\nb", 150, 1.0},
        {"ação", 3, 1.0},  // characters, not bytes
    };
    for (const Caso& c : casos) EXPECT_FLOAT_EQ(TF_RFichaTecnica::retornaTamanhoMemo(c.texto, c.linha, 0.5), c.esperado) << c.texto;
}

TEST_F(FichaTecnica, TheWindowChecksItsChoicesAndShowsEachTickedLayoutInTurn) {
    TScript script;
    janela->Show();
    // Script steps are queued before the action that raises them and are answered in order.
    script.Message("Atenção! É necessário informar um produto. Por favor verifique!").Answer(mrOk);
    user::Click(*janela->B_Visualiza);

    script.Message("ATENÇÃO! Produto não localizado.").Answer(mrOk);
    user::Focus(*janela->edtProduto);
    // No product has code 999. The check runs when the field loses focus on the next line, and
    // leaves the sequential number at 0.
    for (Char c : {'9', '9', '9'}) user::Type(*janela, c);
    user::Focus(*janela->ckbLayoutFiscal);
    EXPECT_TRUE(janela->vSequencialProduto.AsDouble() == 0);

    janela->edtProduto->SetValue(106);
    // Calls the exit handler directly, as leaving the field would.
    janela->edtProdutoExit(janela->edtProduto);
    EXPECT_EQ(janela->txtProduto->Caption, "ACÉM BOVINO");
    EXPECT_EQ(janela->vSequencialProduto.AsDouble(), 5);

    // With Comercial, the only layout ticked at start, cleared, no layout is chosen.
    janela->ckbLayoutComercial->SetChecked(false);
    script.Message("Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!")
        .Answer(mrOk);
    user::Click(*janela->B_Visualiza);

    janela->ckbLayoutComercial->SetChecked(true);
    janela->ckbLayoutFiscal->SetChecked(true);
    std::vector<String> vistos;
    // One preview is expected per ticked layout. "looks" records the letter each preview was
    // opened with, and B_Sair closes it so the next can open.
    for (int i = 0; i < 2; ++i)
        script.Window("F_Preview").Do("looks", [&](TUser&) { vistos.push_back(janela->tipoRelatorio); }).Click("B_Sair");
    user::Click(*janela->B_Visualiza);
    // The commercial layout ("C") previews before the fiscal one ("I").
    EXPECT_EQ(vistos, (std::vector<String>{"C", "I"}));
    // Fails if any queued message or window step was never reached.
    script.Verify();
}

TEST_F(FichaTecnica, TheFiscalLayoutTicksItsBoxesByTheProductsFlags) {
    // Row 1 of log_produto_fiscal is still pending ('P') and must print. Row 2 is approved ('A')
    // and must not.
    const std::string texto = Pdf(5, products::ltFiscal);
    for (const char* esperado : {"Produtos - Fiscal", "106 - ACÉM BOVINO", "Destaca IPI Base de Cálculo Imposto",
                                 "Tipo de Frete:", "Sebo", "2,50", "ALTERAÇÕES", "EFD", "COMBUSTÍVEL",
                                 // the change awaiting approval, not the approved one
                                 "NBM: 0201 -> 0202", "FISCAL1", "01/04/2025 09:30"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("HAM: 1 -> 2"), std::string::npos);
    // The fiscal report is prepared on its own query, so that query is closed and given product 5
    // before preparing.
    janela->Q_ProdutoFiscal->Close();
    janela->Q_ProdutoFiscal->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Variant(5));
    const report::TPages& pages = janela->ppReportFiscal->Prepare();
    std::vector<bool> marcas;
    // Check boxes are collected in drawing order, which the expected vector below follows.
    for (const auto& item : pages.front().Items)
        if (auto* c = std::get_if<report::TCheckRun>(&item)) marcas.push_back(c->Checked);
    // IPI, PIS/COFINS, difference, retention, immune paper; meat, tallow,
    // flour; edible, cash payment, main.
    EXPECT_EQ(marcas, (std::vector<bool>{true, false, false, false, false, false, true, false, false, false, false}));
}

}  // namespace

namespace {

TEST_F(FichaTecnica, TheProductIsChosenThroughTheSearchAndTheLayoutsPrintInTurn) {
    TScript script;
    janela->Show();
    // 266 is the window height with the product panel shown. The last check subtracts the panel
    // from it.
    EXPECT_EQ(janela->Height, 266);
    user::Focus(*janela->edtProduto);
    // The search window is scripted before F3 opens it. It searches "COSTELA" and takes the result
    // with Enter.
    script.Window("F_PesquisaGlobal5").Type("Word_Search", "COSTELA").Press(VK_RETURN);
    user::Key(*janela, VK_F3, {});
    EXPECT_EQ(janela->edtProduto->Value(), 104);
    EXPECT_EQ(janela->txtProduto->Caption, "COSTELA BOVINA");
    EXPECT_EQ(janela->vSequencialProduto.AsDouble(), 4);

    std::vector<String> impressos;
    // Printing is redirected to record each report's name instead of sending pages to a printer.
    // The previous hook is put back after the click.
    auto anterior = report::TReport::PrintPages;
    report::TReport::PrintPages = [&](report::TReport& r, const report::TPages&) { impressos.push_back(r.Name()); };
    janela->ckbLayoutPD->SetChecked(true);
    user::Click(*janela->B_Imprime);
    report::TReport::PrintPages = anterior;
    // Two prints come from the Comercial box, ticked at start, and the PD box. Both layouts go
    // through the same report.
    EXPECT_EQ(impressos, (std::vector<String>{"ppRelatorio", "ppRelatorio"}));
    script.Verify();

    // Opened for a product of the detail window: no product choice.
    janela->habilitaPesquisaProduto(false);
    // With the search off, the product panel is hidden and the window shrinks by its height.
    EXPECT_FALSE(janela->pnlProduto->Visible());
    EXPECT_EQ(janela->Height, 266 - janela->pnlProduto->Height);
}

}  // namespace

// Among a plant's products the sheet reads its own product and the work
// table's from the registry, through the product key's index, and not every
// product of the company (the server's own count of the rows it read from
// the table, in the transaction the sheet runs in).
TEST(FichaTecnicaEmVolume, TheSheetReadsItsProductsNotTheWholeRegistry) {
    constexpr int kProdutos = 20000;
    // Fills the product table so that a read of the whole registry would show in the count below.
    testsupport::GeraProdutos(TestDatabase::Get(), kProdutos);
    TestConnection conn;
    framework::F_Erro = CreateForm<framework::TF_Erro>(Application);
    TPesquisa5 pesquisa;
    rtl::TComponent dono;
    auto* janela = CreateForm<TF_RFichaTecnica>(&dono);
    // pg_stat_xact_user_tables counts only the current transaction's reads. The sum is
    // sequentially read rows plus rows fetched through an index on torel_ven.produto.
    auto lidas = conn.Query(
        "SELECT NVL(SEQ_TUP_READ, 0) + NVL(IDX_TUP_FETCH, 0) N FROM PG_STAT_XACT_USER_TABLES"
        " WHERE SCHEMANAME = 'torel_ven' AND RELNAME = 'produto'");
    // The count query is opened only after the PDF, inside the same transaction, so it sees
    // exactly the sheet's reads.
    conn.Database().StartTransaction();
    const String arquivo = janela->gerarPDF(Variant(kProdutos / 2), products::ltPD);
    lidas->Open();
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    // At least one row was read, so the sheet did go to the table.
    EXPECT_GT(lidas->FieldByName("N")->AsInteger(), 0);
    // Far below the 20000 rows, so the table was not scanned whole.
    EXPECT_LT(lidas->FieldByName("N")->AsInteger(), 100);
    lidas->Close();
    // Rolling back discards the transaction's work. The file and the forms are removed by hand
    // after it.
    conn.Database().Rollback();
    std::filesystem::remove(arquivo);
    janela->Free();
    framework::F_Erro->Free();
    framework::F_Erro = nullptr;
}
