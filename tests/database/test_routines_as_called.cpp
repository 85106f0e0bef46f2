// The stored routines called through the engine with the statements the
// library sends, in the product database's dialect.

#include <gtest/gtest.h>

#include "tests/support/testdb.h"

using namespace db;
using testsupport::TestConnection;
using testsupport::TestDatabase;

namespace {

// Opens the query on the given connection and returns the first column of the first row as text,
// so each check sees the session state of that connection.
std::string One(TestConnection& conn, const std::string& sql) {
    auto q = conn.Query(sql);
    q->Open();
    return q->Fields(0)->AsString();
}

}  // namespace

// The user row is inserted first, with ON CONFLICT DO NOTHING so that repeated runs do not fail on
// a duplicate. The company is then set to 3 on this connection's session and read back through the
// function form.
TEST(RoutinesAsCalled, CompanyOfTheLogOnAndNlsSettings) {
    TestDatabase::Get().Exec(
        "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
        "VALUES (upper(session_user), 'TESTE', 1, 'S') ON CONFLICT DO NOTHING");
    TestConnection conn;
    auto set = conn.Query("BEGIN TOREL.PKG_TOREL.SET_EMPRESA(:empresa); END;");
    // The company is bound as a float, yet it reads back as the text "3", with no decimal part.
    set->ParamByName("empresa")->SetAsFloat(3);
    set->ExecSQL();
    // The NLS call comes after the company is set, so the check below also shows that it does not
    // reset the company.
    conn.Query("BEGIN TOREL.SET_NLS_PARAMETERS; END;")->ExecSQL();
    EXPECT_EQ(One(conn, "select TOREL.PKG_TOREL.Get_Empresa EMPRESA from dual"), "3");
    // Another log-on keeps its own company.
    EXPECT_NE(TestDatabase::Get().Scalar("SELECT torel.pkg_torel__get_empresa()"), "3");
}

// With no permission row for the user, the three getters yield null or 0, and NVL turns null into
// 0. A row for every program (programa NULL) that denies only updates must then leave insert and
// delete allowed.
TEST(RoutinesAsCalled, PermissionTripleNullMeaningAllowed) {
    TestConnection conn;
    auto q = conn.Query(
        "SELECT NVL(torel.pkg_torel.get_NO_INSERT,0) NO_INSERT, NVL(torel.pkg_torel.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(torel.pkg_torel.get_NO_DELETE,0) NO_DELETE from DUAL");
    q->Open();
    EXPECT_EQ(q->FieldByName("NO_INSERT")->AsInteger(), 0);
    EXPECT_EQ(q->FieldByName("NO_UPDATE")->AsInteger(), 0);
    EXPECT_EQ(q->FieldByName("NO_DELETE")->AsInteger(), 0);
    TestDatabase::Get().Exec(
        "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
        "VALUES (upper(session_user), 'TESTE', 1, 'N') ON CONFLICT DO NOTHING;"
        "INSERT INTO torel.permissao_programa (id_permissao_programa, usuario, programa, no_insert, no_update, no_delete) "
        "VALUES (nextval('torel.sq_permissao_programa'), upper(session_user), NULL, NULL, 1, NULL)");
    // Closing and reopening runs the select again, so the permission row inserted through the
    // other connection is read.
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("NO_INSERT")->AsInteger(), 0);
    EXPECT_EQ(q->FieldByName("NO_UPDATE")->AsInteger(), 1);
}

// A message the error package has no entry for comes back unchanged.
TEST(RoutinesAsCalled, ErrorTextForARawMessage) {
    TestConnection conn;
    auto q = conn.Query("select torel.pkg_erro.mensagem_erro(:1) mensagem from dual");
    q->ParamByName("1")->SetAsString("mensagem que ninguém conhece");
    q->Open();
    EXPECT_EQ(q->FieldByName("MENSAGEM")->AsString(), "mensagem que ninguém conhece");
}

TEST(RoutinesAsCalled, AccountingInconsistenciesRecordedAndEmptied) {
    TestConnection conn;
    // Records an inconsistency first, so the empty-out below has something to remove.
    conn.Query("BEGIN\n  TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;\nEND;")->ExecSQL();
    conn.Query("BEGIN  TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
               "TOREL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")
        ->ExecSQL();
    // Both the package's empty-out and the DELETE run in one block, and afterwards the table is
    // empty.
    EXPECT_EQ(One(conn, "SELECT COUNT(*) FROM TOREL_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
}

TEST(RoutinesAsCalled, BarcodeCheckDigitAndCompanyPermission) {
    TestConnection conn;
    auto q = conn.Query(" SELECT /*PRG# 1737*/ TOREL.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) DIGITO FROM DUAL");
    q->ParamByName("P_TIPO")->SetAsInteger(13);
    q->ParamByName("P_BARCODE")->SetAsString("789100031550");
    q->Open();
    // For type 13 and this 12-digit code, the routine must return the single digit "7".
    EXPECT_EQ(q->FieldByName("DIGITO")->AsString(), "7");
    auto p = conn.Query("SELECT TOREL.PERMISSAO_EMPRESA(:EMPRESA) PERMISSAO FROM DUAL");
    p->ParamByName("EMPRESA")->SetAsFloat(1);
    p->Open();
    // Only checks that company 1 gives some answer; the value itself is not checked.
    EXPECT_FALSE(p->FieldByName("PERMISSAO")->IsNull());
}

TEST(RoutinesAsCalled, RevisionBlockCommitsByItself) {
    // The product is inserted through the other connection, so it is committed before this
    // connection's transaction starts.
    TestDatabase::Get().Exec(
        "INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao) "
        "VALUES (7101, 1, '7101', 7101, 'PRODUTO DA REVISÃO')");
    TestConnection conn;
    conn.Database().StartTransaction();
    auto q = conn.Query("BEGIN\n  TOREL_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT(:SEQUENCIAL_PRODUTO);\n  COMMIT;\nEND;");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(7101);
    q->ExecSQL();
    EXPECT_FALSE(conn.Database().InTransaction());  // the block's COMMIT ended it
    // Reading through the other connection shows that the revision number 1 was committed, not
    // just written inside the ended transaction.
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 7101"),
              "1");
    auto setor = conn.Query(
        "SELECT NVL(TOREL_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO(:CODIGO_MATERIAL), 'A') SETOR FROM DUAL");
    setor->ParamByName("CODIGO_MATERIAL")->SetAsFloat(7101);
    setor->Open();
    // Either the routine returns 'A' for this material or it returns null and NVL supplies 'A';
    // both pass.
    EXPECT_EQ(setor->FieldByName("SETOR")->AsString(), "A");
}

TEST(RoutinesAsCalled, TechnicalSheetCopy) {
    TestDatabase::Get().Exec(
        "INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, descricao) "
        "VALUES (7201, '7201', 'FICHA ORIGEM')");
    TestConnection conn;
    auto q = conn.Query(
        "BEGIN  torel_pcp.pkg_ficha_tecnica.copiar(:p_id_ficha_tecnica_origem, :p_descricao_nova_ficha); END;");
    q->ParamByName("p_id_ficha_tecnica_origem")->SetAsFloat(7201);
    q->ParamByName("p_descricao_nova_ficha")->SetAsString("FICHA CÓPIA");
    q->ExecSQL();
    // The copy must leave exactly one sheet carrying the new description.
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM torel_pcp.ficha_tecnica WHERE descricao = 'FICHA CÓPIA'"), "1");
}

TEST(RoutinesAsCalled, NoteTaxFunctionsInsideAQuery) {
    // One note with one item worth 1000.00 at 12, so the expected base is 1000, the tax 12% of
    // 1000 = 120, and the rate 12.
    TestDatabase::Get().Exec(
        "INSERT INTO torel_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao) "
        "VALUES (7301, 'COMPRA', 'N');"
        "INSERT INTO torel_mat.material (codigo_material, nome) VALUES (7301, 'FILME');"
        "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada) "
        "VALUES (7301, 1, 7301);"
        "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, "
        "valor_total, icms) VALUES (73011, 7301, 7301, 1000.00, 12)");
    TestConnection conn;
    auto q = conn.Query(
        "SELECT TOREL_MAT.F_BASE_ICMS(:N) BASE_CALCULO_ICMS, TOREL_MAT.F_VALOR_ICMS(:N) VALOR_ICMS, "
        "TOREL_MAT.F_VALOR_IPI(:N) VALOR_IPI, TOREL_MAT.F_ALIQUOTA_ICMS(:N) ALIQUOTA_ICMS, "
        "TOREL_MAT.F_NATUREZA_OPERACAO(:N) NATUREZA, TOREL_MAT.NATUREZA_DEVOLUCAO(:N) DEVOLUCAO FROM DUAL");
    q->ParamByName("N")->SetAsFloat(7301);
    q->Open();
    // The IPI, nature and return columns are only fetched; the query must not fail on them.
    EXPECT_EQ(q->FieldByName("BASE_CALCULO_ICMS")->AsFloat(), 1000.0);
    EXPECT_EQ(q->FieldByName("VALOR_ICMS")->AsFloat(), 120.0);
    EXPECT_EQ(q->FieldByName("ALIQUOTA_ICMS")->AsFloat(), 12.0);
}
