// The code fields of the product detail window: what each exit makes of a
// known, an unknown and an empty code, the searches behind F3 and the
// buttons, the family's defaults of a new product, the group within the
// family, and the chamber and address of the material's warehouses.

#include <gtest/gtest.h>

#include <optional>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/ui/keys.h"
#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheCampos.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::F_ProdutosDetalhe;
using products::TF_Produtos;
using namespace productstest;

namespace {

// The registers the codes name. Warehouse 3 is another company's; chamber 8
// has addresses only in warehouse 2, where material 106 has no stock;
// address B-01 is out of use; group 2 of family 1 is inactive; layout 62
// and yield group 6 are inactive. Family 3 carries every default, family 4
// names the other company's warehouse, family 5 lacks its species of
// volume.
const char* const kCadastros = R"(
DELETE FROM torel_mat.conversao_unidade; DELETE FROM torel_mat.unidade_medida; DELETE FROM torel_ven.grupo_icms; DELETE FROM torel_ven.embalagem;
DELETE FROM torel_pcp.grupo; DELETE FROM torel_ven.layout_exp; DELETE FROM torel_mat.identificacao;
DELETE FROM torel_mat.marca; DELETE FROM torel_ven.grupo_picking; DELETE FROM torel_mat.almoxarifado;
DELETE FROM torel_fis.tipo_item_efd; DELETE FROM torel_fis.genero_item; DELETE FROM torel_fis.classificacao_item_nfe;
DELETE FROM torel_pec.inspecao_federal;
INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA');
INSERT INTO torel_ven.grupo_icms VALUES (8, 1, 'ISENTO');
INSERT INTO torel_ven.embalagem VALUES (3, 'CAIXA 20 KG', 1.5);
INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, descricao,
  codigo_tipo_tributacao) VALUES (31, '0201', '02013000', 'carne bovina desossada', 1),
  (32, '0202', '02023000', 'carne bovina congelada', 2) ON CONFLICT DO NOTHING;
INSERT INTO torel_pcp.grupo VALUES (41, 5, 'DESOSSA', 1), (42, 6, 'ABATE ANTIGO', 0);
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, caminho_documento)
  VALUES (51, 500, 'P', 'FICHA ACÉM', '/fichas/acem.pdf') ON CONFLICT DO NOTHING;
INSERT INTO torel_ven.layout_exp VALUES (61, 'ETIQUETA CAIXA', 1), (62, 'ETIQUETA ANTIGA', 0);
INSERT INTO torel_pcp.idioma VALUES (2, 'ESPAÑOL');
INSERT INTO torel_mat.identificacao VALUES (1, 'PRODUTO ACABADO');
INSERT INTO torel_mat.marca VALUES (1, 'SERRA DO CEDRO'), (2, 'BOI DO CAMPO');
INSERT INTO torel_ven.grupo_picking VALUES (71, 'SEPARAÇÃO RESFRIADOS');
INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES
  (1, 'CÂMARA DE RESFRIADOS', 1), (2, 'CONGELADOS', 1), (3, 'FILIAL', 2);
INSERT INTO torel_fis.tipo_item_efd VALUES (9, '04', 'PRODUTO ACABADO');
INSERT INTO torel_fis.genero_item VALUES (81, '02', 'CARNES');
INSERT INTO torel_fis.classificacao_item_nfe VALUES (91, '10', 'ALIMENTO');
INSERT INTO torel_pec.inspecao_federal (id_inspecao_federal, codigo_inspecao, descricao)
  VALUES (11, 'SIF123', 'SIF FRIGORÍFICO');
INSERT INTO torel_mat.camara VALUES (2, 8, 'CÂMARA 08');
INSERT INTO torel_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao,
  busca, ativo) VALUES (2, 1, 1, 'RUA B', 'B-01', 0), (3, 2, 2, 'RUA C', 'C-01', 1);
INSERT INTO torel_mat.grupo VALUES (1, 2, 'CONGELADOS', 0), (3, 4, 'DEFUMADOS', 1);
INSERT INTO torel_mat.familia (codigo_familia, nome, codigo_unidade_medida, codigo_almoxarifado, codigo_identificacao,
  codigo_marca, id_tipo_item_efd, sequencial_grupo_icms, sequencial_linha, especie_volume) VALUES
  (3, 'SUÍNOS', 'CX', 2, 1, 2, 9, 8, 1, 'FARDO'),
  (4, 'FILIAL', 'CX', 3, 1, 2, 9, 8, 1, 'FARDO'),
  (5, 'SEM ESPÉCIE', 'CX', 2, 1, 2, 9, 8, 1, NULL);
-- Addressed automatically, so that its chamber and address can be typed.
UPDATE torel_ven.produto SET enderecar_automaticamente = 1 WHERE sequencial_produto = 5;
)";

// What the product row holds before a case, so that a cleared column shows.
const char* const kAntigo = "ANTIGO";
constexpr double kAntigoNumero = 777;

class CamposCodigo : public TRegistroAberto {
protected:
    CamposCodigo() : TRegistroAberto(kCadastros) {}
    db::TQuery& Q() { return *lista->Q_Produto; }
    db::TField* F(const char* coluna) { return Q().FieldByName(coluna); }
    products::TCamposCodigo& Campos() { return *F_ProdutosDetalhe->CamposCodigo; }
    String Foco() { return F_ProdutosDetalhe->ActiveControl() ? F_ProdutosDetalhe->ActiveControl()->Name() : String(); }

    // Runs STEP in the detail window of product 5 (code 106), or of a new
    // product, and leaves without saving.
    void NaJanela(const std::function<void(TUser&)>& step, bool novo = false) {
        TScript script;
        script.Window("TF_ProdutosDetalhe").Do("the code fields", step).Click("B_Sair");
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        if (novo) {
            TUser(*lista).Click("B_Novo");
        } else {
            ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
            TUser(*lista).Click("B_Altera");
        }
    }

    // The user brings a tab sheet of the technical sheet's general page
    // into view.
    static void Folha(TUser& u, const char* folha) {
        u.Select("PageControl2", "TabFichaTecnica");
        u.Select("pgFichaTecnica", "TabGeral");
        u.Select("pgMovimentacao", folha);
    }

    // The code put into the edit's column and the edit left; true when the
    // exit ended in the silent abort. MENSAGEM is the one dialog expected.
    bool Sai(const char* edit, const char* codigo, const char* mensagem) {
        auto& e = dynamic_cast<TDBEdit&>(*F_ProdutosDetalhe->FindComponent(edit));
        db::TField* campo = F(e.DataField().c_str());
        if (codigo)
            campo->SetAsString(codigo);
        else
            campo->Clear();
        // Without a message expected, any dialog reaches the window's script
        // and fails the test.
        std::optional<TScript> dialogos;
        if (mensagem) dialogos.emplace().Message(mensagem).Answer(mrOk);
        bool abortou = false;
        try {
            Campos().Sai(edit);
        } catch (const rtl::EAbort&) {
            abortou = true;
        }
        if (dialogos) dialogos->Verify();
        return abortou;
    }

    struct Caso {
        const char* edit;
        const char* codigo;  // nullptr: empty
        std::vector<std::pair<const char*, const char*>> colunas;  // after the exit ("" Null)
        const char* mensagem = nullptr;
        bool aborta = false;
        const char* foco = nullptr;  // where the focus is put
    };
    void Roda(const std::vector<Caso>& casos) {
        NaJanela([&](TUser&) {
            for (const Caso& c : casos) {
                SCOPED_TRACE(String(c.edit) + " " + (c.codigo ? c.codigo : "(empty)"));
                for (const auto& [coluna, esperado] : c.colunas) {
                    db::TField* f = F(coluna);
                    if (f->IsNumeric())
                        f->SetAsFloat(kAntigoNumero);
                    else
                        f->SetAsString(kAntigo);
                }
                F_ProdutosDetalhe->DBEdit_Descricao->SetFocus();
                EXPECT_EQ(Sai(c.edit, c.codigo, c.mensagem), c.aborta);
                for (const auto& [coluna, esperado] : c.colunas) EXPECT_EQ(F(coluna)->AsString(), esperado) << coluna;
                if (c.foco) {
                    EXPECT_EQ(Foco(), c.foco);
                }
                // Nothing left that the next move of the focus would refuse.
                if (c.aborta) F(dynamic_cast<TDBEdit&>(*F_ProdutosDetalhe->FindComponent(c.edit)).DataField().c_str())->Clear();
            }
        });
    }

    TJanelasPesquisa pesquisas;
};

const char* const kLayout = "Layout de Etiqueta não encontrado no Sistema!";

}  // namespace

// Every code field with a code nobody registered: most leave their columns
// Null without a word; the refusing ones say so, clear and keep the user
// there; the SIF category and the address only tell.
TEST_F(CamposCodigo, AnUnknownCodeLeavesNullOrIsRefusedAsItsFieldSays) {
    Roda({
        {"edtLinha", "99", {{"DESCRICAO_LINHA", ""}, {"SEQUENCIAL_LINHA", ""}}},
        // The unit of sale of an unknown code is Null itself.
        {"edtUnidadeVenda", "ZZ", {{"CODIGO_UNIDADE_MEDIDA", ""}}},
        {"dbGrpICMS", "99", {{"DESCRICAO_GRUPO_ICMS", ""}, {"SEQUENCIAL_GRUPO_ICMS", ""}}},
        {"DBEdit25", "SIF999", {{"DESCRICAO_CERTIFICADO_INSPECAO", ""}, {"ID_INSPECAO_FEDERAL", ""}}},
        {"DBEdit7", "99", {{"DESCRICAO_PESO_EMBALAGEM", ""}}},
        {"DBEdit16", "9999", {{"DESCRICAO_CLASSIFICACAO", ""}, {"ID_CLASSIFICACAO_FISCAL", ""}, {"CODIGO_NCM", ""}}},
        {"DBEdit37", "99", {{"ID_GRUPO", ""}, {"DESCRICAO_GRUPO_RENDIMENTO", ""}, {"CODIGO_GRUPO_RENDIMENTO", ""}},
         "Atenção! Família Rendimento Inativa no sistema!", true, "DBEdit37"},
        {"edtFichaTecnica", "999", {{"ID_FICHA_TECNICA", ""}, {"DESCRICAO_FICHA_TECNICA", ""}, {"CAMINHO_DOCUMENTO", ""}}},
        {"edtInternaSecundaria", "99", {{"DESCRICAO_TESTEIRA_INTERNA", ""}}, kLayout, true, "edtTesteiraPadrao"},
        {"EdtID_LAYOUT_ETQ_INTERNA", "99", {{"DESCRICAO_LAYOUT_ETQ_INTERNA", ""}},
         "Layout de Etiqueta Interna não encontrado no Sistema!", true, "EdtID_LAYOUT_ETQ_INTERNA"},
        {"edtTesteiraPadrao", "99", {{"DESCRICAO_TESTEIRA_PADRAO", ""}}, kLayout, true, "edtTesteiraPadrao"},
        {"edtTesteiraSecundaria", "99", {{"DESCRICAO_TESTEIRA_SECUND", ""}}, kLayout, true, "edtTesteiraPadrao"},
        {"edtEtiquetaPallet", "99", {{"DESCRICAO_TESTEIRA_PALLET", ""}}, kLayout, true, "edtTesteiraPadrao"},
        {"edtIdioma", "99", {{"DESCRICAO_IDIOMA", ""}}, "Idioma não cadastrado no Sistema!", true, "edtIdioma"},
        {"edtIdentificacao", "99", {{"DESCRICAO_IDENTIFICACAO", ""}}},
        {"edtMarca", "99", {{"DESCRICAO_MARCA", ""}, {"MARCA", ""}}},
        // An unknown family changes nothing.
        {"edtFamilia", "99", {{"FAMILIA", kAntigo}}},
        {"edtGrupoSeparacao", "99", {{"DESCRICAO_GRUPO_PICKING", ""}, {"ID_GRUPO_PICKING", ""}},
         "Grupo de Separação não cadastrado no sistema!", true},
        {"edtAlmoxarifado", "99", {{"DESCRICAO_ALMOXARIFADO", ""}, {"CODIGO_ALMOXARIFADO", ""}},
         "Almoxarifado não cadastrado ou inativo no Sistema!", true},
        {"edtEFDTipo", "99", {{"DESC_TIPO_EFD", ""}, {"ID_TIPO_ITEM_EFD", ""}}},
        {"edtEFDGenero", "99", {{"DESC_GENERO", ""}, {"ID_GENERO_ITEM", ""}}},
        {"edtEFDClassificacao", "99", {{"DESC_CLASSIFICACAO", ""}, {"ID_CLASSIFICACAO_ITEM_NFE", ""}}},
        {"edtCategoriaSIF", "99", {{"DESCRICAO_CATEGORIA_SIF", ""}}, "Atenção! Categoria SIF não localizada. Por favor verifique.",
         false},
        {"edtCamara", "99", {{"DESCRICAO_CAMARA", ""}}, "Câmara não localizada para o almoxarifado padrão!", true,
         "edtCamara"},
    });
}

TEST_F(CamposCodigo, AKnownCodeFillsItsColumns) {
    Sql("UPDATE torel_ven.produto SET codigo_almoxarifado = 1 WHERE sequencial_produto = 5");
    Roda({
        {"edtLinha", "10", {{"DESCRICAO_LINHA", "LINHA BOVINA"}, {"SEQUENCIAL_LINHA", "1"}}},
        {"edtUnidadeVenda", "CX", {{"CODIGO_UNIDADE_MEDIDA", "CX"}}},
        {"dbGrpICMS", "1", {{"DESCRICAO_GRUPO_ICMS", "ISENTO"}, {"SEQUENCIAL_GRUPO_ICMS", "8"}}},
        {"DBEdit25", "SIF123", {{"DESCRICAO_CERTIFICADO_INSPECAO", "SIF FRIGORÍFICO"}, {"ID_INSPECAO_FEDERAL", "11"}}},
        // The weight with three decimals (and the sign's place), then the
        // description in parentheses.
        {"DBEdit7", "3", {{"DESCRICAO_PESO_EMBALAGEM", " 1.500 (CAIXA 20 KG)"}}},
        {"DBEdit16", "0201",
         {{"DESCRICAO_CLASSIFICACAO", "CARNE BOVINA DESOSSADA"}, {"ID_CLASSIFICACAO_FISCAL", "31"},
          {"CODIGO_NCM", "02013000"}}},
        {"DBEdit37", "5", {{"ID_GRUPO", "41"}, {"DESCRICAO_GRUPO_RENDIMENTO", "DESOSSA"}}},
        {"edtFichaTecnica", "500",
         {{"ID_FICHA_TECNICA", "51"}, {"DESCRICAO_FICHA_TECNICA", "FICHA ACÉM"},
          {"CAMINHO_DOCUMENTO", "/fichas/acem.pdf"}}},
        {"edtTesteiraPadrao", "61", {{"DESCRICAO_TESTEIRA_PADRAO", "ETIQUETA CAIXA"}}},
        {"edtIdioma", "2", {{"DESCRICAO_IDIOMA", "ESPAÑOL"}}},
        {"edtIdentificacao", "1", {{"DESCRICAO_IDENTIFICACAO", "PRODUTO ACABADO"}}},
        // The brand's name is also the brand text the product saves.
        {"edtMarca", "2", {{"DESCRICAO_MARCA", "BOI DO CAMPO"}, {"MARCA", "BOI DO CAMPO"}}},
        {"edtFamilia", "3", {{"FAMILIA", "SUÍNOS"}}},
        {"edtGrupoSeparacao", "71", {{"DESCRICAO_GRUPO_PICKING", "SEPARAÇÃO RESFRIADOS"}}},
        {"edtAlmoxarifado", "2", {{"DESCRICAO_ALMOXARIFADO", "CONGELADOS"}}},
        {"edtEFDTipo", "04", {{"DESC_TIPO_EFD", "PRODUTO ACABADO"}, {"ID_TIPO_ITEM_EFD", "9"}}},
        {"edtEFDGenero", "02", {{"DESC_GENERO", "CARNES"}, {"ID_GENERO_ITEM", "81"}}},
        {"edtEFDClassificacao", "10", {{"DESC_CLASSIFICACAO", "ALIMENTO"}, {"ID_CLASSIFICACAO_ITEM_NFE", "91"}}},
        {"edtCategoriaSIF", "1", {{"DESCRICAO_CATEGORIA_SIF", "CARNES E DERIVADOS"}}},
        {"edtCamara", "7", {{"DESCRICAO_CAMARA", "CÂMARA 07"}}},
        {"edtEnderecoAlmoxarifado", "A-01", {{"DESCRICAO_ENDERECO", "RUA A"}, {"ID_ENDERECO_ALMOXARIFADO", "1"}}},
    });
    NaJanela([&](TUser&) {
        // The yield group's active flag is no block state of the product.
        EXPECT_FALSE(Sai("DBEdit37", "5", nullptr));
        EXPECT_EQ(F("ATIVO")->AsString(), "D");
        // Whoever keeps the technical sheet's items hears of each change.
        int avisos = 0;
        Campos().FichaTecnicaAlterada = [&] { ++avisos; };
        Sai("edtFichaTecnica", "500", nullptr);
        Sai("edtFichaTecnica", nullptr, nullptr);
        EXPECT_EQ(avisos, 2);
        Campos().FichaTecnicaAlterada = nullptr;
    });
}

// Zero, or nothing, is no code: the label layouts and the language clear
// their description, the empty fields clear what they name, the picking
// group and the warehouse do nothing, and no message is shown.
TEST_F(CamposCodigo, ZeroOrNothingClearsTheDescriptionsWithoutAMessage) {
    Roda({
        {"edtInternaSecundaria", "0", {{"DESCRICAO_TESTEIRA_INTERNA", ""}}},
        {"EdtID_LAYOUT_ETQ_INTERNA", nullptr, {{"DESCRICAO_LAYOUT_ETQ_INTERNA", ""}}},
        {"edtTesteiraPadrao", "0", {{"DESCRICAO_TESTEIRA_PADRAO", ""}}},
        {"edtTesteiraSecundaria", "0", {{"DESCRICAO_TESTEIRA_SECUND", ""}}},
        {"edtEtiquetaPallet", "0", {{"DESCRICAO_TESTEIRA_PALLET", ""}}},
        {"edtIdioma", "0", {{"DESCRICAO_IDIOMA", ""}}},
        {"DBEdit37", nullptr, {{"ID_GRUPO", ""}, {"DESCRICAO_GRUPO_RENDIMENTO", ""}}},
        {"edtFichaTecnica", nullptr,
         {{"ID_FICHA_TECNICA", ""}, {"DESCRICAO_FICHA_TECNICA", ""}, {"CAMINHO_DOCUMENTO", ""}}},
        {"edtGrupoSeparacao", "0", {{"DESCRICAO_GRUPO_PICKING", kAntigo}}},
        {"edtAlmoxarifado", "0", {{"DESCRICAO_ALMOXARIFADO", kAntigo}}},
        {"edtCategoriaSIF", nullptr, {{"DESCRICAO_CATEGORIA_SIF", ""}}},
        {"edtCamara", nullptr, {{"DESCRICAO_CAMARA", ""}}},
        {"edtEnderecoAlmoxarifado", nullptr, {{"DESCRICAO_ENDERECO", ""}, {"ID_ENDERECO_ALMOXARIFADO", "777"}}},
    });
}

// An inactive layout reads as unknown; so does an inactive yield group.
TEST_F(CamposCodigo, InactiveRowsAreRefusedLikeUnknownOnes) {
    Roda({
        {"edtEtiquetaPallet", "62", {{"DESCRICAO_TESTEIRA_PALLET", ""}}, kLayout, true, "edtTesteiraPadrao"},
        {"DBEdit37", "6", {{"ID_GRUPO", ""}, {"DESCRICAO_GRUPO_RENDIMENTO", ""}},
         "Atenção! Família Rendimento Inativa no sistema!", true},
        // Another company's warehouse is not the product's.
        {"edtAlmoxarifado", "3", {{"DESCRICAO_ALMOXARIFADO", ""}}, "Almoxarifado não cadastrado ou inativo no Sistema!",
         true},
    });
}

TEST_F(CamposCodigo, AGroupIsReadWithinTheProductsFamily) {
    const char* const inativo = "ATENÇÃO: O grupo informado não está ativo !";
    Roda({
        {"edtGrupoProduto", "1", {{"GRUPO", "RESFRIADOS"}}},
        // Inactive, or of another family: told, and the user may go on.
        {"edtGrupoProduto", "2", {{"GRUPO", "CONGELADOS"}}, inativo},
        {"edtGrupoProduto", "4", {{"GRUPO", ""}}, inativo},
        {"edtGrupoProduto", "0", {{"GRUPO", ""}}},
    });
    NaJanela([&](TUser&) {
        F("CODIGO_FAMILIA")->Clear();
        F("GRUPO")->SetAsString(kAntigo);
        EXPECT_FALSE(Sai("edtGrupoProduto", "4", nullptr));
        EXPECT_TRUE(F("GRUPO")->IsNull());
    });
}

// A family's defaults go into a new product in their order, each through its
// own field: the unit first (with its question), then the warehouse, whose
// refusal stops the rest.
TEST_F(CamposCodigo, ANewProductTakesTheFamilysDefaultsInOrder) {
    NaJanela(
        [&](TUser&) {
            TScript dialogos;
            dialogos.Message("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?").Answer(mrOk);
            EXPECT_FALSE(Sai("edtFamilia", "3", nullptr));
            dialogos.Verify();
            const std::pair<const char*, const char*> esperados[] = {
                {"FAMILIA", "SUÍNOS"},
                {"CODIGO_UNIDADE_MEDIDA", "CX"},
                {"CODIGO_UNIDADE_PESO", "CX"},
                {"CODIGO_ALMOXARIFADO", "2"},
                {"DESCRICAO_ALMOXARIFADO", "CONGELADOS"},
                {"CODIGO_IDENTIFICACAO", "1"},
                {"DESCRICAO_IDENTIFICACAO", "PRODUTO ACABADO"},
                {"CODIGO_MARCA", "2"},
                {"MARCA", "BOI DO CAMPO"},
                {"CODIGO_TIPO_EFD", "04"},
                {"ID_TIPO_ITEM_EFD", "9"},
                {"CODIGO_GRUPO_ICMS", "1"},
                {"SEQUENCIAL_GRUPO_ICMS", "8"},
                {"CODIGO_LINHA", "10"},
                {"SEQUENCIAL_LINHA", "1"},
                {"ESPECIE_VOLUME", "FARDO"},
            };
            for (const auto& [coluna, valor] : esperados) EXPECT_EQ(F(coluna)->AsString(), valor) << coluna;
        },
        true);
    NaJanela(
        [&](TUser&) {
            TScript dialogos;
            dialogos.Message("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?").Answer(mrCancel);
            dialogos.Message("Almoxarifado não cadastrado ou inativo no Sistema!").Answer(mrOk);
            EXPECT_TRUE(Sai("edtFamilia", "4", nullptr));
            dialogos.Verify();
            EXPECT_EQ(F("FAMILIA")->AsString(), "FILIAL");
            EXPECT_EQ(F("CODIGO_UNIDADE_MEDIDA")->AsString(), "CX");
            EXPECT_TRUE(F("CODIGO_UNIDADE_PESO")->IsNull());
            EXPECT_TRUE(F("CODIGO_ALMOXARIFADO")->IsNull());
            for (const char* depois : {"CODIGO_IDENTIFICACAO", "CODIGO_MARCA", "CODIGO_TIPO_EFD", "ESPECIE_VOLUME"})
                EXPECT_TRUE(F(depois)->IsNull()) << depois;
        },
        true);
}

TEST_F(CamposCodigo, AChangedProductKeepsItsOwnValuesAndTakesOnlyTheFamilysName) {
    NaJanela([&](TUser&) {
        EXPECT_FALSE(Sai("edtFamilia", "3", nullptr));
        EXPECT_EQ(F("FAMILIA")->AsString(), "SUÍNOS");
        for (const auto& [coluna, valor] : {std::pair{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"CODIGO_ALMOXARIFADO", "1"},
                                            {"CODIGO_MARCA", "1"}, {"ESPECIE_VOLUME", "CAIXA"}})
            EXPECT_EQ(F(coluna)->AsString(), valor) << coluna;
    });
}

// The research-and-development user completes a family that lacks a
// default; a complete family opens nothing, and neither does a user
// without that permission.
TEST_F(CamposCodigo, AnIncompleteFamilyIsOpenedForCompletion) {
    NaJanela([&](TUser&) {
        TScript completa;
        completa.Window("TF_Familia_Detalhe")
            .Do("the family lacking its species",
                [](TUser& f) { EXPECT_EQ(f.Find<TDBEdit>("DBEdit2").Text(), "SEM ESPÉCIE"); })
            .Type("edtEspecieVolume", "FARDO")
            .Click("B_Grava");
        EXPECT_FALSE(Sai("edtFamilia", "5", nullptr));
        completa.Verify();
        EXPECT_EQ(F("FAMILIA")->AsString(), "SEM ESPÉCIE");
        EXPECT_FALSE(Sai("edtFamilia", "3", nullptr));
    });
    EXPECT_EQ(Valor("SELECT especie_volume FROM torel_mat.familia WHERE codigo_familia = 5"), "FARDO");
    Sql("UPDATE torel_mat.familia SET especie_volume = NULL WHERE codigo_familia = 5;" + Permissao(0, 0));
    lista->Free();
    lista = CreateForm<TF_Produtos>(&owner);
    lista->Show();
    NaJanela([&](TUser&) { EXPECT_FALSE(Sai("edtFamilia", "5", nullptr)); });
}

TEST_F(CamposCodigo, TheSaleUnitOfANewProductMayBecomeTheInvoiceUnit) {
    NaJanela(
        [&](TUser&) {
            F("CODIGO_UNIDADE_PESO")->SetAsString("KG");
            TScript dialogos;
            dialogos.Message("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?").Answer(mrCancel);
            Sai("edtUnidadeVenda", "CX", nullptr);
            dialogos.Verify();
            EXPECT_EQ(F("CODIGO_UNIDADE_PESO")->AsString(), "KG");
            // The same unit asks nothing.
            Sai("edtUnidadeVenda", "KG", nullptr);
        },
        true);
    // A saved product is not asked.
    NaJanela([&](TUser&) {
        Sai("edtUnidadeVenda", "CX", nullptr);
        EXPECT_EQ(F("CODIGO_UNIDADE_PESO")->AsString(), "");
    });
}

// Only tax type 1 carries the certificate's description; any other takes
// the IPI out of the ICMS base.
TEST_F(CamposCodigo, TheFiscalClassificationsTaxTypeShowsOrHidesTheCertificate) {
    NaJanela([&](TUser&) {
        auto* painel = Campos().Panel4;
        Sai("DBEdit16", "0201", nullptr);
        EXPECT_TRUE(painel->Visible());
        F("DESTACA_IPI_BASE_CALCULO_ICMS")->SetAsInteger(1);
        Sai("DBEdit16", "0202", nullptr);
        EXPECT_FALSE(painel->Visible());
        EXPECT_EQ(F("DESTACA_IPI_BASE_CALCULO_ICMS")->AsString(), "0");
        EXPECT_FALSE(Campos().DBCheckBox2->Checked());
        Sai("DBEdit16", "0201", nullptr);
        EXPECT_TRUE(painel->Visible());
        Sai("DBEdit16", "9999", nullptr);
        EXPECT_FALSE(painel->Visible());
    });
}

TEST_F(CamposCodigo, TheChamberAndTheAddressBelongToTheMaterialsWarehouses) {
    const char* const semCamara = "Atenção! É necessário informar a Câmara!";
    const char* const semEndereco =
        "Endereço não cadastrado no Sistema ou não pertence ao Almoxarifado cadastrado no Material, ou não está ativo! "
        "Verifique!";
    Roda({
        // Chamber 8 has addresses only where the material has no stock.
        {"edtCamara", "8", {{"DESCRICAO_CAMARA", ""}}, "Câmara não localizada para o almoxarifado padrão!", true,
         "edtCamara"},
        {"edtCamara", "7", {{"DESCRICAO_CAMARA", "CÂMARA 07"}}},
        {"edtEnderecoAlmoxarifado", "B-01",
         {{"DESCRICAO_ENDERECO", ""}, {"ID_ENDERECO_ALMOXARIFADO", ""}}, semEndereco, false,
         "edtEnderecoAlmoxarifado"},
        {"edtEnderecoAlmoxarifado", "C-01", {{"DESCRICAO_ENDERECO", ""}}, semEndereco},
    });
    NaJanela([&](TUser&) {
        F("CODIGO_CAMARA")->Clear();
        EXPECT_FALSE(Sai("edtEnderecoAlmoxarifado", "A-01", semCamara));
        EXPECT_EQ(Foco(), "edtCamara");
        EXPECT_EQ(F("CODIGO_ENDERECO")->AsString(), "A-01");
        // The refused address is cleared.
        F("CODIGO_CAMARA")->SetAsInteger(7);
        Sai("edtEnderecoAlmoxarifado", "B-01", semEndereco);
        EXPECT_TRUE(F("CODIGO_ENDERECO")->IsNull());
    });
}

// The searches: the chamber's lists only chambers with addresses in the
// material's warehouses and asks first for the default warehouse; the
// address's lists the chamber's active addresses there and asks first for
// the chamber.
TEST_F(CamposCodigo, TheChamberAndAddressSearchesKeepToTheMaterialsWarehouses) {
    NaJanela([&](TUser& u) {
        Folha(u, "tabEstocagem");
        F("CODIGO_ALMOXARIFADO")->Clear();
        {
            TScript s;
            s.Message("É necessário informar o Almoxarifado Padrâo!").Answer(mrOk);
            u.Click("btnCamara");
        }
        F("CODIGO_ALMOXARIFADO")->SetAsInteger(1);
        F("CODIGO_CAMARA")->Clear();
        {
            TScript s;
            s.Window("F_PesquisaGlobal2")
                .Do("chamber 7 alone",
                    [](TUser&) {
                        auto* q = framework::F_PesquisaGlobal2->Query;
                        EXPECT_EQ(q->RecordCount(), 1);
                        EXPECT_EQ(q->Fields(0)->AsString(), "7");
                        EXPECT_EQ(framework::F_PesquisaGlobal2->ComboBox2->Text(), "Finalizado");
                    })
                .Click("B_OK");
            u.Click("btnCamara");
        }
        EXPECT_EQ(F("CODIGO_CAMARA")->AsString(), "7");
        EXPECT_EQ(F("DESCRICAO_CAMARA")->AsString(), "CÂMARA 07");
        {
            TScript s;
            s.Window("F_PesquisaGlobal2")
                .Do("address A-01 alone",
                    [](TUser&) {
                        auto* q = framework::F_PesquisaGlobal2->Query;
                        EXPECT_EQ(q->RecordCount(), 1);
                        EXPECT_EQ(q->Fields(0)->AsString(), "A-01");
                    })
                .Click("B_OK");
            u.Click("btnEnderecoAlmoxarifado");
        }
        EXPECT_EQ(F("DESCRICAO_ENDERECO")->AsString(), "RUA A");
        EXPECT_EQ(F("ID_ENDERECO_ALMOXARIFADO")->AsString(), "1");
        F("CODIGO_CAMARA")->Clear();
        {
            TScript s;
            s.Message("Atenção! Informe uma Câmara!").Answer(mrOk);
            // The address field, left for the chamber, asks for it too.
            s.Message("Atenção! É necessário informar a Câmara!").Answer(mrOk);
            u.Click("btnEnderecoAlmoxarifado");
        }
        EXPECT_EQ(Foco(), "edtCamara");
    });
}

// F3 opens the field's search; a chosen row is written and resolved, a
// cancelled search changes nothing; a packing search whose button is off
// does not open.
TEST_F(CamposCodigo, F3SearchesAndAChosenCodeIsResolved) {
    NaJanela([&](TUser& u) {
        {
            TScript s;
            s.Window("F_PesquisaGlobal")
                .Do("the lines",
                    [](TUser&) {
                        EXPECT_EQ(framework::F_PesquisaGlobal->Query->RecordCount(), 1);
                        EXPECT_FALSE(framework::F_PesquisaGlobal->Panel1->Visible());
                    })
                .Click("B_OK");
            F("SEQUENCIAL_LINHA")->Clear();
            u.Focus("edtLinha");
            u.Press(VK_F3);
        }
        EXPECT_EQ(F("SEQUENCIAL_LINHA")->AsString(), "1");
        {
            TScript s;
            s.Window("F_PesquisaGlobal").Click("B_Cancela");
            u.Focus("edtMarca");
            F("DESCRICAO_MARCA")->SetAsString(kAntigo);
            u.Press(VK_F3);
        }
        EXPECT_EQ(F("CODIGO_MARCA")->AsString(), "1");
        EXPECT_EQ(F("DESCRICAO_MARCA")->AsString(), kAntigo);
        // The label layouts: window 2, searched by description, containing.
        {
            TScript s;
            s.Window("F_PesquisaGlobal2")
                .Do("the active layouts",
                    [](TUser&) {
                        auto* p = framework::F_PesquisaGlobal2;
                        EXPECT_EQ(p->Query->RecordCount(), 1);
                        EXPECT_EQ(p->ComboBox1->Text(), "Descrição");
                        EXPECT_EQ(p->ComboBox2->Text(), "Contendo");
                    })
                .Click("B_OK");
            Folha(u, "tabEtiquetas");
            u.Focus("edtTesteiraPadrao");
            u.Press(VK_F3);
        }
        EXPECT_EQ(F("ID_LAYOUT_TEST_PADRAO")->AsString(), "61");
        EXPECT_EQ(F("DESCRICAO_TESTEIRA_PADRAO")->AsString(), "ETIQUETA CAIXA");
        // The group search lists the product's family's active groups.
        u.Select("PageControl2", "TabInformacoesBasica");
        {
            TScript s;
            s.Window("F_PesquisaGlobal")
                .Do("family 1's active group",
                    [](TUser&) { EXPECT_EQ(framework::F_PesquisaGlobal->Query->RecordCount(), 1); })
                .Click("B_Cancela");
            u.Click("b_grupo");
        }
        // No tare permission: the packing button is off and F3 does nothing.
        EXPECT_FALSE(F_ProdutosDetalhe->b_embalagem->Enabled());
        F_ProdutosDetalhe->DBEdit7->ReadOnly = false;
        Folha(u, "tabTaras");
        u.Focus("DBEdit7");
        u.Press(VK_F3);
    });
}

// Leaving a refused field by hand keeps the user in the window.
TEST_F(CamposCodigo, LeavingARefusedFieldKeepsTheFocus) {
    NaJanela([&](TUser& u) {
        TScript s;
        s.Message("Idioma não cadastrado no Sistema!").Answer(mrOk);
        Folha(u, "tabEtiquetas");
        u.Type("edtIdioma", "99");
        u.Focus("edtTesteiraPadrao");
        EXPECT_EQ(Foco(), "edtIdioma");
        s.Verify();
        // Zero is no language: the user goes on.
        u.Find<TDBEdit>("edtIdioma").SelectAll();
        u.Type("0");
        u.Focus("edtTesteiraPadrao");
        EXPECT_EQ(Foco(), "edtTesteiraPadrao");
    });
}
