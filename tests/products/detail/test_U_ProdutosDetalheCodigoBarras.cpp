// The product code field of the product detail window: the code check on
// leaving it and the EAN-13 barcode made from the plant's EAN contract.

#include <gtest/gtest.h>

#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheCodigoBarras.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using products::F_ProdutosDetalhe;
using products::TF_Produtos;
using namespace productstest;

namespace {

const char* const kContratoNaoEncontrado = "Contrato EAN não encontrado para o código do produto!";

class CodigoBarras : public TRegistroAberto {
protected:
    CodigoBarras() : TRegistroAberto(
              "DELETE FROM torel_mat.ean_homologado;"
              "UPDATE torel.config_torel SET validar_ean_produto = 1;"
              "INSERT INTO torel_mat.ean_homologado VALUES (1, '789123456', 1, 99999);") {}
    db::TQuery& Q() { return *lista->Q_Produto; }
    String Barra() { return Q().FieldByName("CODIGO_BARRA")->AsString(); }
    // Types the code and leaves the field for the description.
    static void Codigo(TUser& u, const String& codigo) {
        u.Type("DBEdit1", codigo);
        u.Focus("DBEdit_Descricao");
    }
    // Runs STEP in the detail window of a new product (NOVO) or of the
    // product with that key, and leaves without saving; MENSAGENS are the
    // messages the step shows, each answered with OK.
    void NaJanela(bool novo, int sequencial, const std::function<void(TUser&)>& step,
                  std::initializer_list<const char*> mensagens = {}) {
        TScript script;
        script.Window("TF_ProdutosDetalhe").Do("the code field", step).Click("B_Sair");
        for (const char* m : mensagens) script.Message(m).Answer(mrOk);
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        if (novo) {
            TUser(*lista).Click("B_Novo");
        } else {
            ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(sequencial)));
            TUser(*lista).Click("B_Altera");
        }
    }
    // The code of the saved product changed, as no user can in the window,
    // and the barcode made again.
    void MudaCodigo(const char* codigo) {
        Q().FieldByName("CODIGO_PRODUTO")->SetAsString(codigo);
        products::GeraCodigoBarras(*F_ProdutosDetalhe);
    }

};

}  // namespace

// The contract's nine digits, the code's last three (at least three, with
// zeros in front) and the check digit, worked out by hand.
TEST_F(CodigoBarras, ANewProductsBarcodeIsTheContractTheCodesLastThreeDigitsAndTheCheckDigit) {
    const struct {
        const char* codigo;
        const char* barra;
    } casos[] = {
        {"5", "7891234560056"},
        {"1234", "7891234562340"},
        // Two codes of one range ending alike get the same barcode.
        {"7", "7891234560070"},
        {"1007", "7891234560070"},
    };
    NaJanela(true, 0, [&](TUser& u) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo);
            Codigo(u, c.codigo);
            EXPECT_EQ(Barra(), c.barra);
            EXPECT_EQ(F_ProdutosDetalhe->ActiveControl(), F_ProdutosDetalhe->DBEdit_Descricao);
        }
    });
}

TEST_F(CodigoBarras, TheRangeStartingLowestGivesTheContract) {
    // Stored so that the database reads the narrower range first.
    Sql("DELETE FROM torel_mat.ean_homologado;"
        "INSERT INTO torel_mat.ean_homologado VALUES (1, '789555555', 1000, 2000), (2, '789123456', 1, 99999),"
        "  (3, '789777777', 1500, 1600);");
    NaJanela(true, 0, [&](TUser& u) {
        Codigo(u, "1500");
        EXPECT_EQ(Barra().substr(0, 9), "789123456");
    });
}

TEST_F(CodigoBarras, ACodeOutsideEveryRangeKeepsTheFocusAndTheBarcode) {
    Sql("UPDATE torel_mat.ean_homologado SET faixa_produto_final = 999");
    NaJanela(true, 0, [&](TUser& u) {
        Codigo(u, "5");
        const String barra = Barra();
        Codigo(u, "1000");
        EXPECT_EQ(F_ProdutosDetalhe->ActiveControl(), F_ProdutosDetalhe->DBEdit1);
        EXPECT_EQ(Barra(), barra);
        // A code in range, typed over the refused one, lets the user go on.
        u.Find<TDBEdit>("DBEdit1").SelectAll();
        u.Type("6");
        u.Focus("DBEdit_Descricao");
        EXPECT_EQ(F_ProdutosDetalhe->ActiveControl(), F_ProdutosDetalhe->DBEdit_Descricao);
        EXPECT_EQ(Barra(), "7891234560063");
    },
             {kContratoNaoEncontrado});
}

// The code field of a saved product is closed: the description takes the
// focus instead.
TEST_F(CodigoBarras, ASavedProductOutsideEveryRangeIsSentToTheDescription) {
    NaJanela(false, 4, [&](TUser& u) {
        u.Focus("edtLinha");
        EXPECT_THROW(MudaCodigo("100000"), rtl::EAbort);
        EXPECT_EQ(F_ProdutosDetalhe->ActiveControl(), F_ProdutosDetalhe->DBEdit_Descricao);
        EXPECT_EQ(Barra(), "");
    },
             {kContratoNaoEncontrado});
}

// With the setting off nothing is read: the contract table and the digit
// function are out of the way, and leaving the field still works.
TEST_F(CodigoBarras, WithTheSettingOffNoBarcodeIsMadeAndNothingIsQueried) {
    for (const char* ajuste : {"0", "NULL"}) {
        SCOPED_TRACE(ajuste);
        Sql(std::string("UPDATE torel.config_torel SET validar_ean_produto = ") + ajuste + ";" +
            "ALTER TABLE torel_mat.ean_homologado RENAME TO ean_homologado_fora;"
            "ALTER FUNCTION torel.gera_digito_barcode(integer, text) RENAME TO gera_digito_barcode_fora;");
        struct TRestaura {
            ~TRestaura() {
                Sql("ALTER TABLE torel_mat.ean_homologado_fora RENAME TO ean_homologado;"
                    "ALTER FUNCTION torel.gera_digito_barcode_fora(integer, text) RENAME TO gera_digito_barcode;");
            }
        } restaura;
        NaJanela(true, 0, [&](TUser& u) {
            Codigo(u, "5");
            EXPECT_EQ(Barra(), "");
            EXPECT_EQ(F_ProdutosDetalhe->ActiveControl(), F_ProdutosDetalhe->DBEdit_Descricao);
        });
        NaJanela(false, 4, [&](TUser&) {
            MudaCodigo("107");
            EXPECT_EQ(Barra(), "");
        });
    }
}

// A new product's barcode follows its code; a saved one keeps the barcode it
// has, and one without a barcode gets it once.
TEST_F(CodigoBarras, TheBarcodeFollowsANewProductsCodeAndStaysWithASavedOne) {
    NaJanela(true, 0, [&](TUser& u) {
        Codigo(u, "5");
        EXPECT_EQ(Barra(), "7891234560056");
        Codigo(u, "1234");
        EXPECT_EQ(Barra(), "7891234562340");
    });
    NaJanela(false, 5, [&](TUser&) {
        MudaCodigo("107");
        EXPECT_EQ(Barra(), "7891234000066");
    });
    // Product 4 (code 104) has none.
    NaJanela(false, 4, [&](TUser&) {
        MudaCodigo("108");
        EXPECT_EQ(Barra(), "7891234561084");
        MudaCodigo("109");
        EXPECT_EQ(Barra(), "7891234561084");
    });
}

TEST_F(CodigoBarras, ACodeTakenByAnotherProductIsRefusedBeforeAnyBarcode) {
    NaJanela(true, 0, [&](TUser& u) {
        const String proprio = Q().FieldByName("CODIGO_PRODUTO")->AsString();
        Codigo(u, "104");
        EXPECT_EQ(F_ProdutosDetalhe->ActiveControl(), F_ProdutosDetalhe->DBEdit1);
        EXPECT_EQ(Q().FieldByName("CODIGO_PRODUTO")->AsString(), proprio);
        EXPECT_EQ(Barra(), "");
    },
             {"Operação não permitida! Já existe um produto cadastrado com este código (104)."});
}

// Two products of one range whose codes end alike: the second barcode is
// refused when the product is saved.
TEST_F(CodigoBarras, TheSameBarcodeTwiceIsRefusedOnSave) {
    Sql("UPDATE torel_ven.produto SET codigo_barra = '7891234560070' WHERE sequencial_produto = 1");
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("code 1007",
            [&](TUser&) {
                MudaCodigo("1007");
                EXPECT_EQ(Barra(), "7891234560070");
            })
        .Click("B_Grava")
        .Do("still open", [](TUser&) { EXPECT_TRUE(F_ProdutosDetalhe->Visible()); })
        .Click("B_Sair");
    script.MessageContaining("Código de Barras informado já foi cadastrado").Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(4)));
    TUser(*lista).Click("B_Altera");
}

// A digit function that gives nothing leaves the barcode as it was, and
// the user is told.
TEST_F(CodigoBarras, NoCheckDigitNoBarcode) {
    Sql("ALTER FUNCTION torel.gera_digito_barcode(integer, text) RENAME TO gera_digito_barcode_fora;"
        "CREATE FUNCTION torel.gera_digito_barcode(p_tipo integer, p_barcode text) RETURNS varchar"
        "  LANGUAGE sql AS 'SELECT NULL::varchar';");
    struct TRestaura {
        ~TRestaura() {
            Sql("DROP FUNCTION torel.gera_digito_barcode(integer, text);"
                "ALTER FUNCTION torel.gera_digito_barcode_fora(integer, text) RENAME TO gera_digito_barcode;");
        }
    } restaura;
    NaJanela(true, 0, [&](TUser&) {
        Q().FieldByName("CODIGO_PRODUTO")->SetAsInteger(5);
        EXPECT_THROW(products::GeraCodigoBarras(*F_ProdutosDetalhe), rtl::Exception);
        EXPECT_TRUE(Q().FieldByName("CODIGO_BARRA")->IsNull());
    });
}

// Printed codes of retail goods and the published examples of the
// numbering standards: the database's digit is each code's last digit.
TEST_F(CodigoBarras, TheCheckDigitIsThatOfRealBarcodes) {
    const char* const reais[] = {
        "4006381333931", "5901234123457", "9780306406157", "9783161484100", "9780201633610",
        "3017620422003", "5449000000996", "3274080005003", "7622210449283", "8000500310427",
    };
    for (const String codigo : reais) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(products::retornaDigitoBarcode(13, codigo.substr(0, 12)), codigo.substr(12));
    }
}
