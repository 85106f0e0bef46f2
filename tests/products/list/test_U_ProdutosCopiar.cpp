// The product copy dialog on the real server: the checks of the source and
// the new code, the new key, code and bar code, the copy in one transaction
// and its publication (a real web service on loopback) before the commit.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "products/list/U_ProdutosCopiar.h"
#include "tests/products/products_fixture.h"
#include "tests/products/webservice.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::TF_ProdutosCopiar;
using namespace productstest;
using testsupport::TWebService;

namespace {

// Used only as the first argument of the fixture's publicacao.
const char* const kSenhaPapel = "COPIAROLEPASSWORD000000000001";

// Product 5 (code 1234, an active layout) and product 6 (code 66, an
// inactive layout); codes 500 and the bar codes 123 and 0123 are taken, so
// the first key and code the sequences give are skipped; material 777
// exists without a product. Product 5 has a row in every child table that
// a copy carries; material 501, the first new code, already has the unit
// CX.
const char* const kProdutos = R"(
DELETE FROM torel_ven.produto_ean; DELETE FROM torel_ven.produto_pcp; DELETE FROM torel_ven.tabela_nutricional;
DELETE FROM torel_ven.composicao_certificado; DELETE FROM torel_pcp.idioma;
DELETE FROM torel_ven.produto; DELETE FROM torel_mat.material; DELETE FROM torel_ven.layout_exp;
INSERT INTO torel_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (1, 'CAIXA', 1), (4, 'ANTIGA', 0);
INSERT INTO torel_mat.material (codigo_material, nome, id_layout_exp) VALUES
  (1234, 'PICANHA', 1), (66, 'ACÉM', 4), (777, 'EMBALAGEM', NULL), (900, 'X', NULL), (901, 'Y', NULL);
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_barra, codigo_familia, peso_liquido, especie_volume, permite_tendal, numero_revisao) VALUES
  (5, 1, '1234', 1234, 'PICANHA BOVINA', 'KG', '7891234000011', 3, 1.250, 'CAIXA', 1, 4),
  (6, 1, '66', 66, 'ACÉM BOVINO', 'KG', NULL, NULL, NULL, NULL, NULL, NULL),
  (7, 1, '500', 900, 'CÓDIGO OCUPADO', 'UN', '123', NULL, NULL, NULL, NULL, NULL),
  (8, 1, '502', 901, 'OUTRO', 'UN', '0123', NULL, NULL, NULL, NULL, NULL);
INSERT INTO torel_pcp.idioma (id_idioma, descricao) VALUES (1, 'PORTUGUÊS'), (2, 'INGLÊS');
INSERT INTO torel_ven.produto_pcp (id_produto_pcp, sequencial_produto, id_idioma, descricao, descricao_ministerio)
  VALUES (901, 5, 1, 'PICANHA', 'PICANHA BOVINA RESFRIADA'), (902, 5, 2, 'RUMP CAP', NULL);
INSERT INTO torel_ven.composicao_certificado VALUES (901, 5, 'CARNE BOVINA', 1.25, 100);
DELETE FROM torel_mat.conversao_unidade; DELETE FROM torel_mat.material_fornecedor; DELETE FROM torel_mat.estoque;
INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome) VALUES (1, 'CENTRAL') ON CONFLICT DO NOTHING;
INSERT INTO torel_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILO'), ('CX', 'CAIXA')
  ON CONFLICT DO NOTHING;
INSERT INTO torel_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (1, 1) ON CONFLICT DO NOTHING;
INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho,
  codigo_almoxarifado, quantidade, baixa_estoque, bonificado, percentual_financeiro, percentual_peso)
  VALUES (901, 5, 6, 1, 2.5, 1, 0, 40, 60);
INSERT INTO torel_ven.composicao_rastreabilidade VALUES (901, 5, 6);
INSERT INTO torel_ven.grupo_produto (id_grupo_produto, sequencial_produto, produto_substituido) VALUES (901, 5, 7);
INSERT INTO torel_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, descricao, quantidade,
  percentual_diario, codigo) VALUES (901, 5, 'Proteínas', '21 g', '28%', 1);
INSERT INTO torel_ven.produto_similar_pallet VALUES (901, 5, 8);
INSERT INTO torel_ven.cota_venda_produto VALUES (901, 5, 77);
INSERT INTO torel_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material,
  descricao, codigo_unidade_medida, codigo_material_fornecedor, categoria, subcategoria, grupo, subgrupo)
  VALUES (901, 1, 1234, 'PICANHA DO FORNECEDOR', 'KG', 'F-77', 'CARNES', 'BOVINAS', 'CORTES', 'NOBRES');
INSERT INTO torel_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida, estoque_minimo,
  estoque_maximo, ativo, codigo_identificacao, xyz) VALUES (1234, 1, 'KG', 10, 90, 1, 3, 'X');
INSERT INTO torel_mat.conversao_unidade VALUES (1234, 'KG', 1, 1), (1234, 'CX', 20, 0), (501, 'CX', 18, 1);
SELECT setval('torel_ven.sq_produto', 121), setval('torel_mat.sq_codigo_material', 499);
)";

// The rows of every table a copy writes to.
const char* const kFilhas =
    "SELECT (SELECT count(*) FROM torel_ven.produto) + (SELECT count(*) FROM torel_ven.composicao) +"
    " (SELECT count(*) FROM torel_ven.composicao_rastreabilidade) + (SELECT count(*) FROM torel_ven.grupo_produto) +"
    " (SELECT count(*) FROM torel_ven.produto_pcp) + (SELECT count(*) FROM torel_ven.composicao_certificado) +"
    " (SELECT count(*) FROM torel_ven.tabela_nutricional) + (SELECT count(*) FROM torel_ven.produto_similar_pallet) +"
    " (SELECT count(*) FROM torel_ven.cota_venda_produto) + (SELECT count(*) FROM torel_mat.material_fornecedor) +"
    " (SELECT count(*) FROM torel_mat.estoque) + (SELECT count(*) FROM torel_mat.conversao_unidade)";

// Each test starts from the same data: SetUp rewrites the tables and resets both sequences, so
// each test's counts start from products 5 to 8, with Produtos() at "4".
class ProdutosCopiar : public ::testing::Test {
protected:
    void SetUp() override {
        // The product data goes in before kUsuario and before the dialog is created, so the form
        // never sees rows from an earlier test.
        Sql(kProdutos);
        Sql(kUsuario);
        // Exceptions the dialog lets reach the application land in erros instead of a message box,
        // so a test can check them. EAbort is left out, so only exceptions that carry a message
        // are collected.
        Application->OnException = [this](rtl::TComponent*, const rtl::Exception& e) {
            if (!dynamic_cast<const rtl::EAbort*>(&e)) erros.push_back(e.Message);
        };
        // The handler is installed first, so an exception raised while the form is built is
        // collected too.
        copia = CreateForm<TF_ProdutosCopiar>(&owner, "Produto");
    }
    // The handler captures this, so it is cleared before the fixture is destroyed.
    void TearDown() override { Application->OnException = nullptr; }
    // Valor returns text, so counts are compared as strings such as "4".
    static std::string Produtos() { return Valor("SELECT count(*) FROM torel_ven.produto"); }
    // The captions and texts of the dialogs shown, one a line.
    static std::string Mostrados(const TScript& script) {
        // One line per dialog, in the order shown. The \r inside a text is kept, so a line can
        // hold several of the dialog's lines.
        std::string s;
        for (const auto& d : script.Shown()) s += d.Request.Caption + "|" + d.Request.Text + "\n";
        return s;
    }

    TestConnection conn;
    TPublicacao publicacao{kSenhaPapel, 10, "Produtos", "api/produtos"};
    rtl::TComponent owner;
    // Set in SetUp and not deleted in TearDown.
    TF_ProdutosCopiar* copia = nullptr;
    // The messages of non-abort exceptions, in the order raised.
    std::vector<String> erros;
};

// Shown after each successful copy. The first is answered Yes to go on to a second copy, and the
// last No, after which ShowModal returns without a Close step.
const char* const kSucesso = "Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?";
// The reason is appended to this prefix, as in kProblemas + c.motivo.
const char* const kProblemas = "Problemas ao Copiar Produto\r";

}  // namespace

// The form starts with geraNumero set. A form built with an empty name must throw, so ADD_FAILURE
// runs only when construction succeeds.
TEST_F(ProdutosCopiar, TheDialogNeedsItsName) {
    EXPECT_EQ(copia->Caption, "Copiar Produto");
    EXPECT_TRUE(copia->geraNumero);
    try {
        TF_ProdutosCopiar semNome(&owner, "");
        ADD_FAILURE() << "created without a name";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "vNomeTela: Parâmetro deve ser informado.");
    }
}

// Key and code are drawn in pairs from sq_produto (set to 121) and sq_codigo_material (set to
// 499). A pair is skipped whole when its code is taken: 122/500 is skipped for product 7, and
// 124/502 for product 8. The two copies therefore get 123/501 and 125/503.
TEST_F(ProdutosCopiar, ACopyTakesAFreeKeyCodeAndBarCodeAndIsPublishedBeforeTheCommit) {
    // Collects what each copy publishes. The end of the test checks one request per copy, in
    // order.
    TApiLocal ws;
    TScript script;
    script.Window("TF_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "1234")
        .Focus("edt_NovoCodigo")
        .Do("the source and the generated code",
            [&](TUser&) {
                EXPECT_EQ(copia->Q_DescricaoMaterial->FieldByName("DESCRICAO")->AsString(), "PICANHA BOVINA");
                // The source code is shown with a thousands separator, so 1234 appears as "1.234".
                EXPECT_EQ(copia->edt_CodigoOrigem->DisplayText(), "1.234");
                // (122, 500) is skipped: a product has code 500.
                EXPECT_EQ(copia->vSQ_Produto, 123);
                // 501 is the code of the pair 123/501, the first pair whose code is free.
                EXPECT_EQ(copia->edt_NovoCodigo->Value(), 501);
                // The flag is cleared once codes are generated. The second copy gets new codes
                // only after the source is left and entered again.
                EXPECT_FALSE(copia->geraNumero);
            })
        .Click("SpeedButton2")
        // Another copy: leaving the source again generates new codes.
        .Focus("edt_CodigoOrigem")
        .Focus("edt_NovoCodigo")
        .Do("new codes", [&](TUser&) { EXPECT_EQ(copia->edt_NovoCodigo->Value(), 503); })
        .Click("SpeedButton2");
    // Messages are answered in the order they are queued, one per copy.
    script.Message(kSucesso).Answer(mrYes);
    script.Message(kSucesso).Answer(mrNo);
    // Runs the whole script inside the modal loop. Verify is called after ShowModal returns.
    copia->ShowModal();
    script.Verify();
    // In PostgreSQL, || with a NULL yields NULL, and string_agg skips NULLs, so numero_revisao
    // needs coalesce or the row would vanish. The bar code 00123 is the key 123 with zeros added
    // while it is taken, since 123 and 0123 exist. Key 125 is free as it stands. The revision 4 of
    // the source is not carried ('-').
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || ' ' || codigo_produto || ' ' || codigo_material || ' ' ||"
                    " codigo_barra || ' ' || descricao || ' ' || codigo_familia || ' ' || peso_liquido || ' ' ||"
                    " especie_volume || ' ' || permite_tendal || ' ' || coalesce(numero_revisao::text, '-'), ','"
                    " ORDER BY sequencial_produto) FROM torel_ven.produto WHERE sequencial_produto > 100"),
              "123 501 501 00123 PICANHA BOVINA 3 1.250 CAIXA 1 -,"
              "125 503 503 125 PICANHA BOVINA 3 1.250 CAIXA 1 -");
    // The child rows of each copy, once.
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || ' ' || id_idioma || ' ' || descricao || ' ' ||"
                    " coalesce(descricao_ministerio, '-'), ',' ORDER BY sequencial_produto, id_idioma)"
                    " FROM torel_ven.produto_pcp WHERE sequencial_produto > 100"),
              "123 1 PICANHA PICANHA BOVINA RESFRIADA,123 2 RUMP CAP -,125 1 PICANHA PICANHA BOVINA RESFRIADA,125 2 RUMP CAP -");
    // The numeric columns come back in their stored scale, so 100 reads as "100.00".
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || ' ' || descricao || ' ' || quantidade || ' ' || percentual, ','"
                    " ORDER BY sequencial_produto) FROM torel_ven.composicao_certificado WHERE sequencial_produto > 100"),
              "123 CARNE BOVINA 1.25 100.00,125 CARNE BOVINA 1.25 100.00");
    // Every other child table: the rows of each copy once, with new keys.
    const struct {
        // The select list, then the FROM and WHERE of one table. The loop splits it at the first "
        // FROM ", so the list itself must not contain that text.
        const char* linhas;
        // The aggregated rows, ordered by the whole row text.
        const char* esperado;
    } filhas[] = {
        {"sequencial_produto || ' ' || sequencial_produto_filho || ' ' || codigo_almoxarifado || ' ' || quantidade || ' ' ||"
         " baixa_estoque || bonificado || ' ' || percentual_financeiro || ' ' || percentual_peso FROM torel_ven.composicao"
         " WHERE sequencial_composicao <> 901",
         "123 6 1 2.500 10 40.000 60.000,125 6 1 2.500 10 40.000 60.000"},
        {"sequencial_produto || ' ' || sequencial_produto_filho FROM torel_ven.composicao_rastreabilidade"
         " WHERE id_composicao_rastreabilidade <> 901",
         "123 6,125 6"},
        {"sequencial_produto || ' ' || produto_substituido FROM torel_ven.grupo_produto WHERE id_grupo_produto <> 901",
         "123 7,125 7"},
        {"sequencial_produto || ' ' || descricao || ' ' || quantidade || ' ' || percentual_diario || ' ' || codigo"
         " FROM torel_ven.tabela_nutricional WHERE id_tabela_nutricional <> 901",
         "123 Proteínas 21 g 28% 1,125 Proteínas 21 g 28% 1"},
        {"sequencial_produto || ' ' || sequencial_produto_filho FROM torel_ven.produto_similar_pallet"
         " WHERE id_produto_similar_pallet <> 901",
         "123 8,125 8"},
        {"sequencial_produto || ' ' || id_cota_venda FROM torel_ven.cota_venda_produto WHERE id_cota_venda_produto <> 901",
         "123 77,125 77"},
        // The supplier's code for the new material is the new code.
        {"codigo_material || ' ' || codigo_material_fornecedor || ' ' || codigo_fornecedor || ' ' || descricao || ' ' ||"
         " codigo_unidade_medida || ' ' || categoria || ' ' || subcategoria || ' ' || grupo || ' ' || subgrupo"
         " FROM torel_mat.material_fornecedor WHERE sequencial_material_fornecedor <> 901",
         "501 501 1 PICANHA DO FORNECEDOR KG CARNES BOVINAS CORTES NOBRES,"
         "503 503 1 PICANHA DO FORNECEDOR KG CARNES BOVINAS CORTES NOBRES"},
        {"codigo_material || ' ' || codigo_almoxarifado || ' ' || codigo_unidade_medida || ' ' || estoque_minimo || ' ' ||"
         " estoque_maximo || ' ' || ativo || ' ' || codigo_identificacao || ' ' || xyz FROM torel_mat.estoque"
         " WHERE codigo_material <> 1234",
         "501 1 KG 10.00 90.00 1 3 X,503 1 KG 10.00 90.00 1 3 X"},
        // The unit the new material had is not copied over it.
        {"codigo_material || ' ' || unidade_medida_conversao || ' ' || fator_conversao || ' ' || unidade_default"
         " FROM torel_mat.conversao_unidade WHERE codigo_material <> 1234",
         "501 CX 18.0000 1,501 KG 1.0000 1,503 CX 20.0000 0,503 KG 1.0000 1"},
    };
    // Each entry's WHERE excludes the source's own rows (id 901, or material 1234), leaving only
    // what the copies wrote.
    for (const auto& f : filhas) {
        const std::string linhas = f.linhas;
        SCOPED_TRACE(linhas);
        // An entry without " FROM " would give npos, and substr(npos) would throw out_of_range.
        const size_t de = linhas.find(" FROM ");
        const std::string linha = linhas.substr(0, de);
        // Builds SELECT string_agg(expr, ',' ORDER BY expr) FROM ..., ordering by the same text so
        // the result does not depend on row order. In composicao, baixa_estoque || bonificado has
        // no space between them, so 1 and 0 read as "10". In conversao_unidade, material 501 keeps
        // its own CX 18.0000 1 and only gains KG, while 503 gets both of the source's units.
        EXPECT_EQ(Valor("SELECT string_agg(" + linha + ", ',' ORDER BY " + linha + ")" + linhas.substr(de)), f.esperado);
    }
    auto r = ws.Recebidos();
    // Exactly one publication per copy. The insert for 501 comes before the one for 503.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NE(r[0].body.find(R"("operacao":"insert","id_integracao":501,)"), std::string::npos) << r[0].body;
    EXPECT_NE(r[1].body.find(R"("operacao":"insert","id_integracao":503,)"), std::string::npos) << r[1].body;
}

// Four checks in one dialog. The first three show a message, and the code that is already taken
// raises an exception, which lands in erros.
TEST_F(ProdutosCopiar, TheSourceAndTheNewCodeAreChecked) {
    TScript script;
    script.Window("TF_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "999")
        .Focus("edt_NovoCodigo")
        .Do("the source keeps the focus", [&](TUser&) { EXPECT_EQ(copia->ActiveControl(), copia->edt_CodigoOrigem); })
        .Do("the source emptied", [&](TUser&) { copia->edt_CodigoOrigem->SetValue(0); })
        .Click("SpeedButton2")
        .Type("edt_CodigoOrigem", "1234")
        .Type("edt_NovoCodigo", "500")
        .Click("SpeedButton2")
        // A source that someone else deletes while the dialog is open.
        .Type("edt_CodigoOrigem", "66")
        .Type("edt_NovoCodigo", "9000")
        .Do("the source deleted", [](TUser&) { Sql("DELETE FROM torel_ven.produto WHERE sequencial_produto = 6"); })
        .Click("SpeedButton2")
        // Cancel would check the source again, where the focus now is.
        .Close();
    // Queued in the order the three messages appear: unknown source 999, source emptied to 0, and
    // source 66 deleted after it was checked.
    script.Message("Produto não cadastrado.").Answer(mrOk);
    script.Message("Operação não realizada!\rCadastro de origem deve ser informado.").Answer(mrOk);
    script.Message("O código de origem informado não é Produto válido.").Answer(mrOk);
    copia->ShowModal();
    script.Verify();
    EXPECT_EQ(Mostrados(script),
              ".:: Informação ::.|Produto não cadastrado.\n"
              ".:: Adivertência ::.|Operação não realizada!\rCadastro de origem deve ser informado.\n"
              ".:: Informação ::.|O código de origem informado não é Produto válido.\n");
    // "Código digitado já existe." for new code 500 (product 7) comes as an exception, not as a
    // scripted message.
    EXPECT_EQ(erros, (std::vector<String>{"Código digitado já existe."}));
    // Four fixture products minus product 6, deleted during the script; nothing was copied.
    EXPECT_EQ(Produtos(), "3");
}

// A new code emptied or made negative after the source was left is refused
// before anything is written, and the user is back in the new code.
TEST_F(ProdutosCopiar, ANewCodeOfZeroOrLessIsRefused) {
    Url("");
    // The total of every table a copy writes to, taken before the dialog. It must be equal at the
    // end.
    const std::string filhas = Valor(kFilhas);
    TScript script;
    auto& janela = script.Window("TF_ProdutosCopiar").Type("edt_CodigoOrigem", "1234").Focus("edt_NovoCodigo");
    // "\b" erases the field, leaving it empty. -5 and 0 are the other two values refused. Each
    // click brings one warning and leaves the focus on the new code.
    for (const char* novo : {"\b", "-5", "0"}) {
        janela.Type("edt_NovoCodigo", novo)
            .Click("SpeedButton2")
            .Do("refused", [&](TUser&) { EXPECT_EQ(copia->ActiveControl(), copia->edt_NovoCodigo) << novo; });
        script.Message("Operação não realizada!\rNovo Código deve ser maior que 0 (zero).").Answer(mrOk);
    }
    // Ends the dialog once the three refusals have been made.
    janela.Click("SpeedButton1");
    copia->ShowModal();
    script.Verify();
    // The refusals are shown as warnings, not errors.
    EXPECT_EQ(script.Shown().back().Request.Caption, ".:: Adivertência ::.");
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(Produtos(), "4");
    EXPECT_EQ(Valor(kFilhas), filhas);
}

// Each refusal inside the transaction: its message, "Problemas ao Copiar
// Produto" with the reason, nothing written, the dialog still open.
TEST_F(ProdutosCopiar, ARefusalInsideTheCopyWritesNothing) {
    TWebService ws;
    ws.Responde(200, R"({"status":"ERRO","message":"Produto recusado"})");
    struct Caso {
        const char* origem;
        const char* novo;
        bool publica;
        const char* mensagem;
        // The text expected after kProblemas.
        std::string motivo;
    } casos[] = {
        {"66", nullptr, false,
         "ATENÇÃO: O Layout (4) parametrizado nos Parâmetros Materiais, encontra-se \"Inativo\", alterar o Layout no "
         "cadastro de Parâmetros! ",
         "Operação cancelada"},
        {"1234", "777", false, "Já existe um Material com este Código Informado 777 informe outro Código",
         "Operação cancelada"},
        {"1234", nullptr, true, nullptr, "Erro ao comunicar com o WebHooks \rProduto recusado"},
    };
    // Taken once, so every case is compared with the state before all three.
    const std::string filhas = Valor(kFilhas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem);
        // Only the publishing case points at the service. The other two are refused before
        // anything is sent.
        Url(c.publica ? ws.Url() : "");
        TScript script;
        auto& janela = script.Window("TF_ProdutosCopiar").Type("edt_CodigoOrigem", c.origem).Focus("edt_NovoCodigo");
        // A null novo keeps the generated code.
        if (c.novo) janela.Type("edt_NovoCodigo", c.novo);
        janela.Click("SpeedButton2")
            .Do("still open", [&](TUser&) { EXPECT_TRUE(copia->Visible()); })
            .Click("SpeedButton1");
        // Only the first two cases have a message of their own before the error.
        if (c.mensagem) script.Message(c.mensagem).Answer(mrOk);
        script.Message(kProblemas + c.motivo).Answer(mrOk);
        copia->ShowModal();
        script.Verify();
        EXPECT_EQ(script.Shown().back().Request.Caption, ".:: Erro ::.");
        EXPECT_EQ(Produtos(), "4");
        // Only the source's two rows; no copy row survives a refusal.
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto_pcp"), "2");
        EXPECT_EQ(Valor(kFilhas), filhas);
    }
    // One request in all, from the third case.
    EXPECT_EQ(ws.Recebidos().size(), 1u);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.integracao_log"), "2");
}

// A source deleted by someone else between its check and the copy: the copy
// is refused and rolled back, never reported as done. The deletion is made
// by the first read inside the copy's transaction.
TEST_F(ProdutosCopiar, ASourceDeletedMeanwhileIsNotReportedAsCopied) {
    Sql(R"(
UPDATE torel_mat.material SET id_layout_exp = 1 WHERE codigo_material = 777;
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida) VALUES (10, 1, '777', 777, 'EMBALAGEM', 'UN');
CREATE FUNCTION torel_ven.apaga_origem() RETURNS boolean LANGUAGE plpgsql AS
  $$ BEGIN DELETE FROM torel_ven.produto WHERE sequencial_produto = 10; RETURN true; END $$;
ALTER TABLE torel_ven.layout_exp RENAME TO layout_exp_guardado;
CREATE VIEW torel_ven.layout_exp AS SELECT * FROM torel_ven.layout_exp_guardado WHERE torel_ven.apaga_origem();
)");
    Url("");
    const std::string filhas = Valor(kFilhas);
    TScript script;
    script.Window("TF_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "777")
        .Focus("edt_NovoCodigo")
        .Click("SpeedButton2")
        .Click("SpeedButton1");
    // The copy sees its source gone and reports it, instead of reporting success.
    script.Message("O código de origem informado não é Produto válido.").Answer(mrOk);
    script.Message(std::string(kProblemas) + "Operação cancelada").Answer(mrOk);
    copia->ShowModal();
    script.Verify();
    // Until this runs, any read of layout_exp deletes product 10. The table is put back under its
    // own name.
    Sql("DROP VIEW torel_ven.layout_exp; ALTER TABLE torel_ven.layout_exp_guardado RENAME TO layout_exp");
    // Product 10 is still there, because its deletion happened inside the copy's transaction and
    // was rolled back with it.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto WHERE sequencial_produto = 10"), "1");
    EXPECT_EQ(Valor(kFilhas), filhas);
}

// A new code another station takes, in a process of its own, while the
// copy is on its way (after the code was found free, before the copy's
// product is stored): the copy is refused with the check's own words,
// nothing of it is stored, and the other's product stays.
TEST_F(ProdutosCopiar, ANewCodeAnotherStationTakesDuringTheCopyIsRefusedAsTaken) {
    // The new code 888 is typed after the source is left, replacing the generated one.
    Url("");
    TOutraEstacao outra;
    TScript script;
    script.Window("TF_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "1234")
        .Focus("edt_NovoCodigo")
        .Type("edt_NovoCodigo", "888")
        .Do("the other station stores a product of that code and holds it",
            [&](TUser&) { outra.Comeca({ProdutoDaOutra("888")}, true); })
        .Click("SpeedButton2")
        .Click("SpeedButton1");
    // The refusal uses the same words as the code check before the copy, behind the usual prefix.
    script.Message(std::string(kProblemas) + "Código digitado já existe.").Answer(mrOk);
    copia->ShowModal();
    // Called after ShowModal, once the copy has been refused.
    EXPECT_TRUE(outra.Termina());
    script.Verify();
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || ' ' || descricao, ',') FROM torel_ven.produto"
                    " WHERE codigo_produto = '888'"),
              "900 DA OUTRA");
    // The four fixture products plus the other station's product 900; none from the copy.
    EXPECT_EQ(Produtos(), "5");
}
