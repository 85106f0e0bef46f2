/*
 * Copies one product into a new one: the user picks a source product (by the button's search or
 * F3), and leaving the source field looks up its description and draws a new product key and code
 * that no product or material uses yet. SpeedButton2Click checks the input and runs Copia through
 * the Data_Base database's RunCommitted. Copia refuses a source with an inactive layout, picks a
 * free barcode, then inserts the product row and each child table's rows from statements built out
 * of kCopiasFilhas, and last publishes the new product. geraNumero, shared by the exit handler and
 * Copia, decides whether the next exit draws fresh numbers; it is set at construction and after
 * each copy.
 */
#include "products/list/U_ProdutosCopiar.h"

#include <memory>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "framework/U_TOREL.h"
#include "integration/Webhooks.API.Conn.h"
#include "integration/Webhooks.API.Produtos.h"
#include "integration/Webhooks.Publicacao.h"
#include "platform/db/database.h"
#include "platform/rtl/formats.h"
#include "platform/rtl/strings.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::Variant;

namespace {

// The product columns copied unchanged from the source row; the key, product code, material code
// and barcode are left out because they take new values, and a PRODUTO column not named here is
// not copied.
const char* const kColunasProduto =
    "SEQUENCIAL_LINHA, CLASSIFICACAO_FISCAL, CODIGO_UNIDADE_MEDIDA, ALIQUOTA_ICMS, ALIQUOTA_IPI,"
    "PESO_BRUTO, PESO_LIQUIDO, ESPECIE_VOLUME, MARCA, DESCRICAO, SEQUENCIAL_GRUPO_ICMS, TRIBUTA_IPI,"
    "DESCRICAO_FATURAMENTO, CODIGO_SITUACAO_TRIBUTARIA, TIPO, DESCRICAO_EXPORTACAO, SIF,"
    "QUANTIDADE_CAIXA, SITUACAO, USUARIO_APROVACAO, DIAS_VALIDADE, DIAS_INCUBACAO, CODIGO_ALMOXARIFADO,"
    "PRECO_VENDA, ALTERADO, CODIGO_UNIDADE_PESO, FORMA_EXPEDICAO, CUSTO_PRECO_VENDA, ID_TAMANHO,"
    "EMBALAGEM, VOLUME, ROMANEIO_COMPOSICAO, SUBSTITUICAO_PIS_COFINS, METODO_CONVERSAO_UNIDADE,"
    "ID_EMBALAGEM, ID_CLASSIFICACAO_FISCAL, SUBSTITUICAO_RETENCAO, VALOR_UNITARIO_RETENCAO,"
    "ALIQUOTA_RETENCAO, DESCONTA_DIFERENCA_ICMS, EMBALAGEM_INDIVIDUAL, EMBALAGEM_COLETIVA,"
    "REGISTRO_ROTULO, DESCRICAO_MINISTERIO, ALTERADO2, QUANTIDADE_EMBALAGEM, CONVERTE_CAIXA,"
    "DESCRICAO_CERTIFICADO, NBM, TIPO_FRETE, CREDITO_PRESUMIDO, COMESTIVEL, OBSERVACAO,"
    "TIPO_CLASSIFICACAO, QUANTIDADE_CAIXA_PALLET, DESCRICAO_ETIQUETA, SEXO, UTILIZA_PAGAMENTO_ICMS,"
    "ID_TIPO_CONSERVACAO, PERMITE_CARREGAR_PRODUCAO_DIA, REGISTRO_MINISTERIO, CODIGO_TIPO_EMBALAGEM,"
    "RENDIMENTO_PADRAO, ID_GRUPO, TARA_PRODUCAO, PRINCIPAL, QUANTIDADE_MINIMA_PECAS,"
    "QUANTIDADE_MAXIMA_PECAS, NATUREZA, DESTACA_IPI_BASE_CALCULO_ICMS, CODIGO_INAC, TEMPO_INCUBACAO,"
    "PERMITE_PESO_PADRAO, HAM, EMITIR_ETIQUETA, UNIDADE_MEDIDA_INDEA, CODIGO_EMBALAGEM_INDEA,"
    "ID_FICHA_TECNICA, ID_INSPECAO_FEDERAL, PERMITE_PEDIDO_SEM_LEITOR, MOVIMENTACAO_PRODUCAO,"
    "TIPO_UNIDADE_EXPEDICAO, PERMITE_QUARTEIO, PERMITE_CORTE_MENOR, PERMITE_TENDAL, TARA_CARRETILHA,"
    "TARA_GANCHEIRA, APURACAO_QUANTIDADE_EXPEDIDA, RENDIMENTO_COMPOSTO, FATOR_RASTREABILIDADE_DESOSSA,"
    "UTILIZA_GANCHEIRA, VALIDA_PRODUCAO_PESO_PADRAO, VARIACAO_PESO_PADRAO_MINIMO,"
    "VARIACAO_PESO_PADRAO_MAXIMO, PERCENTUAL_LIMITE_PESO, TIPO_PESO_PADRAO, CPE, QUARTO_TRASEIRO,"
    "LIMITE_PESO_MINIMO, LIMITE_PESO_MAXIMO, FORMA_EXPEDICAO_PADRAO, ENDERECAR_AUTOMATICAMENTE,"
    "ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, INGREDIENTES, EXIGE_ETIQUETA_INTERNA, CODIGO_FAMILIA,"
    "CODIGO_GRUPO, CODIGO_IDENTIFICACAO, CODIGO_MARCA, CODIGO_PRODUTO_ANP, DESCRICAO_PRODUTO_ANP,"
    "ANP_PERCENTUAL_MIXGN, ID_TIPO_ITEM_EFD, ID_GENERO_ITEM, ID_CLASSIFICACAO_ITEM_NFE, PAPEL_IMUNE,"
    "CODIGO_EX_IPI, CODIGO_LST, ALIQUOTA_ICMS_INTERNO, NUMERO_RECOPI, TIPO_EMBALAGEM_PRIMARIA,"
    "TEMPERATURA_CONSERVACAO, FORMATO_PADRAO_DATA, INF_ADICIONAIS_FICHA, CARACTERISTICA_PRODUTO,"
    "DESCRITIVO_EMBALAGEM_PRIMARIA, OBS_ADIC_EMBALAGEM_PRIMARIA, DESCRITIVO_EMB_SECUNDARIA,"
    "OBS_ADIC_EMB_SECUNDARIA, ID_IDIOMA_ETIQUETA, ID_LAYOUT_TEST_PADRAO, ID_LAYOUT_TEST_SECUNDARIO,"
    "ID_LAYOUT_ETQ_INTERNA_SEC, ID_LAYOUT_ETQ_PALLET, ID_LAYOUT_ETQ_INTERNA, ID_TIPO_EMBALAGEM_PRIMARIA,"
    "FORMA_COMPRA, PESO_PECA_MINIMO, PESO_PECA_MAXIMO, ID_CATEGORIA_SIF, UTILIZA_ATUALIZACAO_ETQ_RECP,"
    "TARA_BALANCIM, UTILIZA_PRE_PESAGEM, CALCULA_VALIDADE_SOBRE";

// A child table's copy: its rows of the source (by the product's key or its
// material's code, OWNER) go to the new product, each with a new key from
// the sequence when the table has one. UNIQUE names a column whose value
// the new product must not have already; NEWCODE a further column that
// takes the new material code.
struct TCopiaFilha {
    // Name given to the query that runs this table's statement.
    const char* nome;
    // Schema and table; the part before the dot is the sequence's schema and the part after names
    // it, so "TOREL_VEN.COMPOSICAO" draws from TOREL_VEN.SQ_COMPOSICAO.
    const char* tabela;
    // The owner column is both the filter on the source rows (:OWNER) and the column that takes
    // the new value (:OWNER_NOVO).
    const char* dono;
    // nullptr inserts the rows with no key column, as for stock and unit conversion.
    const char* chave;
    const char* colunas;
    const char* unica = nullptr;
    const char* novoCodigo = nullptr;
};

// In the order they run, after the product row.
const TCopiaFilha kCopiasFilhas[] = {
    {"Q_InsereComposicao", "TOREL_VEN.COMPOSICAO", "SEQUENCIAL_PRODUTO", "SEQUENCIAL_COMPOSICAO",
     "CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, "
     "PERCENTUAL_PESO"},
    {"Q_InsereComposicaoRastreabilidade", "TOREL_VEN.COMPOSICAO_RASTREABILIDADE", "SEQUENCIAL_PRODUTO",
     "ID_COMPOSICAO_RASTREABILIDADE", "SEQUENCIAL_PRODUTO_FILHO"},
    {"Q_InsereGrupoProdutos", "TOREL_VEN.GRUPO_PRODUTO", "SEQUENCIAL_PRODUTO", "ID_GRUPO_PRODUTO", "PRODUTO_SUBSTITUIDO"},
    {"Q_InsereProdutoPCP", "TOREL_VEN.PRODUTO_PCP", "SEQUENCIAL_PRODUTO", "ID_PRODUTO_PCP",
     "ID_IDIOMA, DESCRICAO, DESCRICAO_MINISTERIO", "ID_IDIOMA"},
    {"Q_InsereComposicaoCertificado", "TOREL_VEN.COMPOSICAO_CERTIFICADO", "SEQUENCIAL_PRODUTO",
     "ID_COMPOSICAO_CERTIFICADO", "DESCRICAO, QUANTIDADE, PERCENTUAL"},
    {"Q_InsereTabelaNutricional", "TOREL_VEN.TABELA_NUTRICIONAL", "SEQUENCIAL_PRODUTO", "ID_TABELA_NUTRICIONAL",
     "DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO, CODIGO"},
    {"Q_InsereProdSimilarPallet", "TOREL_VEN.PRODUTO_SIMILAR_PALLET", "SEQUENCIAL_PRODUTO", "ID_PRODUTO_SIMILAR_PALLET",
     "SEQUENCIAL_PRODUTO_FILHO"},
    {"Q_InsereCotaVendaProduto", "TOREL_VEN.COTA_VENDA_PRODUTO", "SEQUENCIAL_PRODUTO", "ID_COTA_VENDA_PRODUTO",
     "ID_COTA_VENDA"},
    {"Q_InsereMaterialFornecedor", "TOREL_MAT.MATERIAL_FORNECEDOR", "CODIGO_MATERIAL", "SEQUENCIAL_MATERIAL_FORNECEDOR",
     "CODIGO_FORNECEDOR, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO", nullptr,
     "CODIGO_MATERIAL_FORNECEDOR"},
    {"Q_InsereMaterialEstoque", "TOREL_MAT.ESTOQUE", "CODIGO_MATERIAL", nullptr,
     "CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO, ATIVO, "
     "CODIGO_IDENTIFICACAO, XYZ"},
    {"Q_InsereMaterialUnidadeConversao", "TOREL_MAT.CONVERSAO_UNIDADE", "CODIGO_MATERIAL", nullptr,
     "UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT", "UNIDADE_MEDIDA_CONVERSAO"},
};

// The columns of a list, each with the alias in front.
String ComAlias(const String& alias, const String& colunas) {
    // Splits on commas and trims each name, so alias "O" and "A, B" give "O.A" then ", " then
    // "O.B", that is "O.A, O.B"; a list with no comma yields one aliased name.
    String out;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = colunas.find(',', inicio);
        out += alias + "." + rtl::Trim(colunas.substr(inicio, fim == String::npos ? String::npos : fim - inicio));
        if (fim == String::npos) return out;
        out += ", ";
        inicio = fim + 1;
    }
}

// Builds INSERT … SELECT in an anonymous BEGIN…END block: for PRODUTO_PCP the target is
// (ID_PRODUTO_PCP, SEQUENCIAL_PRODUTO, ID_IDIOMA, …) and the select is
// TOREL_VEN.SQ_PRODUTO_PCP.NEXTVAL, :SEQUENCIAL_PRODUTO_NOVO, O.ID_IDIOMA, … from the rows whose
// SEQUENCIAL_PRODUTO is :SEQUENCIAL_PRODUTO.
String SqlCopia(const TCopiaFilha& c) {
    // For material-owned tables the owner's parameter comes out as :CODIGO_MATERIAL_NOVO, the same
    // one the further code column uses, so both take the new material code.
    const String dono = c.dono, novo = ":" + dono + "_NOVO", tabela = c.tabela;
    String destino = dono, origem = novo;
    if (c.chave) {
        destino = String(c.chave) + ", " + destino;
        origem = tabela.substr(0, tabela.find('.')) + ".SQ_" + tabela.substr(tabela.find('.') + 1) + ".NEXTVAL, " + origem;
    }
    // Only the supplier table has a further code column.
    if (c.novoCodigo) {
        destino += String(", ") + c.novoCodigo;
        origem += ", :CODIGO_MATERIAL_NOVO";
    }
    String sql = "BEGIN\n"
                 "  INSERT INTO " + tabela + "\n"
                 "    (" + destino + ", " + c.colunas + ")\n"
                 "  SELECT " + origem + ", " + ComAlias("O", c.colunas) + "\n"
                 "    FROM " + tabela + " O\n"
                 "   WHERE O." + dono + " = :" + dono;
    // A source row is skipped when the new owner already has a row with the same value in the
    // unique column, such as a language already present.
    if (c.unica)
        sql += "\n     AND NOT EXISTS (SELECT 1 FROM " + tabela + " N\n"
               "                      WHERE N." + dono + " = " + novo + "\n"
               "                        AND N." + c.unica + " = O." + c.unica + ")";
    return sql + ";\nEND;";
}

// The copy statements, in the order they run; the source's key and material
// code and the new values are their parameters.
struct TBlocoCopia {
    const char* nome;
    String sql;
};

// The product row comes first, looked up by :SEQUENCIAL_PRODUTO and given the four new values, so
// it exists before any child row that names its new key.
std::vector<TBlocoCopia> BlocosCopia() {
    std::vector<TBlocoCopia> blocos{
        {"Q_InsereProduto",
         String("BEGIN\n"
                "  INSERT INTO TOREL_VEN.PRODUTO\n"
                "    (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, CODIGO_BARRA, ") +
             kColunasProduto +
             ")\n"
             "  SELECT :SEQUENCIAL_PRODUTO_NOVO, :CODIGO_PRODUTO_NOVO, :CODIGO_MATERIAL_NOVO, :CODIGO_BARRA_NOVO, " +
             kColunasProduto +
             "\n"
             "    FROM TOREL_VEN.PRODUTO\n"
             "   WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO;\n"
             "END;"},
    };
    // The child statements follow in the table's order; the supplier, stock and unit conversion
    // ones are filtered by the source's material code, the others by its product key.
    for (const TCopiaFilha& c : kCopiasFilhas) blocos.push_back({c.nome, SqlCopia(c)});
    return blocos;
}

// The first column of the statement's first row, Null without one.
Variant Primeiro(const String& sql, std::initializer_list<std::pair<const char*, Variant>> parametros) {
    // The query is owned here and freed on return or when Open throws.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Copia", sql));
    for (const auto& [nome, valor] : parametros) q->ParamByName(nome)->SetValue(valor);
    q->Open();
    return q->IsEmpty() ? Variant(rtl::Null) : q->Fields(0)->Value();
}

// A whole number as the product code's text.
String Codigo(double numero) { return rtl::FloatToStr(numero); }

// The product code is compared as text, so 1234 is bound as "1234".
bool ExisteProduto(double codigo) {
    return !Primeiro("SELECT 1 FROM TOREL_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO",
                     {{"CODIGO_PRODUTO", Variant(Codigo(codigo))}})
                .IsNull();
}

// The material code is bound as a number, unlike the product code.
bool ExisteMaterial(double codigo) {
    return !Primeiro(" SELECT 1 FROM TOREL_MAT.MATERIAL WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL ",
                     {{"CODIGO_MATERIAL", Variant(codigo)}})
                .IsNull();
}

}  // namespace

// An empty screen name throws before any control exists; geraNumero starts set so the first exit
// of the source field draws numbers.
TF_ProdutosCopiar::TF_ProdutosCopiar(rtl::TComponent* AOwner, const String& vNomeTela) : TFilter5(AOwner) {
    if (vNomeTela.empty()) throw rtl::Exception("vNomeTela: Parâmetro deve ser informado.");
    SetName("F_ProdutosCopiar");
    Caption = "Copiar " + vNomeTela;
    geraNumero = true;

    // Feeds the description shown beside the source code; each exit of the source field reruns it.
    Q_DescricaoMaterial = NovaConsulta(this, "Q_DescricaoMaterial",
                                       "SELECT P.CODIGO_PRODUTO\n"
                                       "      ,P.DESCRICAO\n"
                                       "  FROM TOREL_VEN.PRODUTO P\n"
                                       " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    DS_DescricaoMaterial = new db::TDataSource(this);
    DS_DescricaoMaterial->SetName("DS_DescricaoMaterial");
    DS_DescricaoMaterial->SetDataSet(Q_DescricaoMaterial);

    // Builds a caption and a whole-number edit, with the caption's focus going to the edit.
    auto numero = [this](framework::TNumEdit*& e, const char* nome, const char* rotulo, TLabel*& l, const char* nomeRotulo) {
        l = NewControl<TLabel>(this, this, nomeRotulo);
        l->Caption = rotulo;
        e = NewControl<framework::TNumEdit>(this, this, nome);
        e->SetDecimals(0);
        l->SetFocusControl(e);
    };
    numero(edt_CodigoOrigem, "edt_CodigoOrigem", "Código Origem", Label1, "Label1");
    edt_CodigoOrigem->SetShowSeparator(true);
    b_CodigoOrigem = NewControl<TSpeedButton>(this, this, "b_CodigoOrigem");
    b_CodigoOrigem->Caption = "...";
    txt_DescricaoOrigem = NewControl<TDBText>(this, this, "txt_DescricaoOrigem");
    txt_DescricaoOrigem->SetDataSource(DS_DescricaoMaterial);
    txt_DescricaoOrigem->SetDataField("DESCRICAO");
    numero(edt_NovoCodigo, "edt_NovoCodigo", "Novo Código", Label2, "Label2");

    b_CodigoOrigem->OnClick = [this](rtl::TComponent* s) { b_CodigoOrigemClick(s); };
    edt_CodigoOrigem->OnKeyDown = [this](rtl::TComponent* s, Word& k, TShiftState sh) { edt_CodigoOrigemKeyDown(s, k, sh); };
    edt_CodigoOrigem->OnExit = [this](rtl::TComponent* s) { edt_CodigoOrigemExit(s); };
    edt_NovoCodigo->OnExit = [this](rtl::TComponent* s) { edt_NovoCodigoExit(s); };
}

// The exit handler runs whether or not the search returned a product, so the description and the
// new numbers are refreshed either way.
void TF_ProdutosCopiar::b_CodigoOrigemClick(rtl::TComponent*) {
    framework::FocaControle(edt_CodigoOrigem);
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(
        "SELECT * FROM (        SELECT P.CODIGO_PRODUTO \"Código\",               P.DESCRICAO \"Descrição\",         "
        "       P.CODIGO_UNIDADE_MEDIDA \"Unidade\"         FROM TOREL_VEN.PRODUTO P)X",
        1, 2, 2, framework::pgWordSearch, "");
    // The chosen value goes through text to a number before it reaches the edit.
    if (!escolhido.IsNull()) edt_CodigoOrigem->SetValue(rtl::StrToFloat(rtl::VarToStr(escolhido)));
    edt_CodigoOrigemExit(edt_CodigoOrigem);
}

// F3 in the source field works as the search button.
void TF_ProdutosCopiar::edt_CodigoOrigemKeyDown(rtl::TComponent*, Word& Key, TShiftState) {
    if (Key == VK_F3) b_CodigoOrigem->Click();
}

void TF_ProdutosCopiar::edt_CodigoOrigemExit(rtl::TComponent*) {
    const double origem = edt_CodigoOrigem->Value();
    Q_DescricaoMaterial->Close();
    Q_DescricaoMaterial->ParamByName("CODIGO_PRODUTO")->SetAsString(Codigo(origem));
    Q_DescricaoMaterial->Open();
    // Only a positive code with no product aborts; zero or empty passes with an empty description.
    if (Q_DescricaoMaterial->IsEmpty() && origem > 0) {
        Application->MessageBox("Produto não cadastrado.", ".:: Informação ::.", MB_ICONINFORMATION | MB_OK);
        rtl::Abort();
    }
    // A code already set stays unless geraNumero asks for new ones, so a typed code survives later
    // exits.
    if (edt_NovoCodigo->Value() > 0 && !geraNumero) return;
    // Every pass takes one value of each sequence, used or not.
    do {
        vSQ_Produto = framework::ProximaSequencia("TOREL_VEN.SQ_PRODUTO");
        vCOD_Produto = framework::ProximaSequencia("TOREL_MAT.SQ_CODIGO_MATERIAL");
        // The drawn material code is the product code; the loop retries until neither table has
        // it, e.g. 500 taken moves to the next values drawn.
        vCOD_Material = vCOD_Produto;
    } while (ExisteProduto(vCOD_Produto) || ExisteMaterial(vCOD_Produto));
    edt_NovoCodigo->SetValue(vCOD_Produto);
    // Cleared so that leaving the field again keeps this code until a copy completes.
    geraNumero = false;
}

// A typed code becomes the product code; Copia decides later whether the material code follows it.
void TF_ProdutosCopiar::edt_NovoCodigoExit(rtl::TComponent*) { vCOD_Produto = edt_NovoCodigo->Value(); }

void TF_ProdutosCopiar::SpeedButton2Click(rtl::TComponent*) {
    // A pending exit check runs first; its refusal stops the copy.
    SelectNext(ActiveControl(), true, true);
    const double origem = edt_CodigoOrigem->Value();
    if (origem <= 0) {
        Application->MessageBox("Operação não realizada!\rCadastro de origem deve ser informado.", ".:: Adivertência ::.",
                                MB_ICONINFORMATION | MB_OK);
        rtl::Abort();
    }
    // A code is a positive number: an emptied or negative one would be
    // stored as such.
    if (edt_NovoCodigo->Value() <= 0) {
        Application->MessageBox("Operação não realizada!\rNovo Código deve ser maior que 0 (zero).",
                                ".:: Adivertência ::.", MB_ICONINFORMATION | MB_OK);
        if (edt_NovoCodigo->CanFocus()) edt_NovoCodigo->SetFocus();
        rtl::Abort();
    }
    // A taken code throws rather than showing the message and aborting as the checks above do.
    if (ExisteProduto(edt_NovoCodigo->Value())) throw rtl::Exception("Código digitado já existe.");
    // COUNT always yields a row, so the result is never Null here; zero means the source code is
    // no product.
    if (Primeiro("SELECT COUNT(*) FROM TOREL_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO",
                 {{"CODIGO_PRODUTO", Variant(Codigo(origem))}})
            .AsInteger() == 0) {
        Application->MessageBox("O código de origem informado não é Produto válido.", ".:: Informação ::.",
                                MB_ICONINFORMATION | MB_OK);
        rtl::Abort();
    }
    // A failure inside the copy is shown as a message and returns without offering another copy.
    try {
        db::TDatabase::FindDatabase("Data_Base")->RunCommitted([&] { Copia(origem); });
    } catch (const rtl::Exception& e) {
        // A code another station took since it was checked above reads as
        // that check's refusal.
        const auto* banco = dynamic_cast<const db::EDBEngineError*>(&e);
        // Only a duplicate key on the produto_codigo constraint is read as a taken code; any other
        // error shows its own text.
        const bool tomado = banco && banco->Kind == db::ekDuplicateKey && banco->Constraint == "produto_codigo";
        Application->MessageBox("Problemas ao Copiar Produto\r" + (tomado ? String("Código digitado já existe.") : framework::TextoDoErro(e)),
                                ".:: Erro ::.", MB_ICONERROR | MB_OK);
        return;
    }
    // "No" clicks SpeedButton1; "Yes" leaves the window as it is for another copy.
    if (MessageDlg("Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?",
                   mtInformation, mbYesNo, 0) == mrNo)
        SpeedButton1->Click();
}

void TF_ProdutosCopiar::Copia(double origem) {
    std::unique_ptr<db::TQuery> layout(NovaConsulta(nullptr, "Q_Layout",
                                                    "SELECT M.ID_LAYOUT_EXP, \n"
                                                    "    L.ATIVO \n"
                                                    "  FROM TOREL_VEN.PRODUTO P,\n"
                                                    "       TOREL_MAT.MATERIAL M,\n"
                                                    "       TOREL_VEN.LAYOUT_EXP L\n"
                                                    " WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"
                                                    "   AND M.ID_LAYOUT_EXP = L.ID_LAYOUT_EXP\n"
                                                    "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"));
    layout->ParamByName("CODIGO_PRODUTO")->SetAsString(Codigo(origem));
    layout->Open();
    // Each layout row of the source's material is checked; the first inactive one (ATIVO 0) stops
    // the copy before any insert.
    for (; !layout->Eof(); layout->Next()) {
        if (layout->FieldByName("ATIVO")->AsInteger() != 0) continue;
        MessageDlg("ATENÇÃO: O Layout (" + layout->FieldByName("ID_LAYOUT_EXP")->AsString() +
                       ") parametrizado nos Parâmetros Materiais, encontra-se \"Inativo\", alterar o Layout no cadastro de "
                       "Parâmetros! ",
                   mtError, {mbOK}, 0);
        if (edt_CodigoOrigem->CanFocus()) edt_CodigoOrigem->SetFocus();
        rtl::Abort();
    }

    // The source's key and material code are read again inside the copy, as the statements filter
    // by them.
    std::unique_ptr<db::TQuery> fonte(NovaConsulta(nullptr, "Q_Origem",
                                                   "SELECT SEQUENCIAL_PRODUTO, CODIGO_MATERIAL FROM TOREL_VEN.PRODUTO "
                                                   "WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"));
    fonte->ParamByName("CODIGO_PRODUTO")->SetAsString(Codigo(origem));
    fonte->Open();
    // Deleted by someone else since it was checked: nothing is copied.
    if (fonte->IsEmpty()) {
        Application->MessageBox("O código de origem informado não é Produto válido.", ".:: Informação ::.",
                                MB_ICONINFORMATION | MB_OK);
        rtl::Abort();
    }

    // The barcode starts as the new key's text and gains a leading zero while taken: "812" taken
    // gives "0812", then "00812".
    String barra = Codigo(vSQ_Produto);
    while (!Primeiro("SELECT 1 FROM TOREL_VEN.PRODUTO WHERE CODIGO_BARRA = :CODIGO_BARRA",
                     {{"CODIGO_BARRA", Variant(barra)}})
                .IsNull())
        barra = "0" + barra;

    const double novoCodigo = edt_NovoCodigo->Value();
    // A code typed over the drawn one becomes the material code too and must be free in MATERIAL;
    // a drawn code was already checked in the exit loop.
    if (novoCodigo != vCOD_Material) {
        vCOD_Material = novoCodigo;
        if (ExisteMaterial(vCOD_Material)) {
            MessageDlg("Já existe um Material com este Código Informado " + Codigo(vCOD_Material) + " informe outro Código",
                       mtError, {mbOK}, 0);
            rtl::Abort();
        }
    }

    // Each statement runs in its own query, freed after it executes.
    for (const TBlocoCopia& bloco : BlocosCopia()) {
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, bloco.nome, bloco.sql));
        // A parameter is set only when the statement has it, so the same six values serve the
        // product row and every child table.
        auto poe = [&](const char* nome, const Variant& valor) {
            if (db::TParam* p = q->Params.FindParam(nome)) p->SetValue(valor);
        };
        poe("SEQUENCIAL_PRODUTO", fonte->FieldByName("SEQUENCIAL_PRODUTO")->Value());
        poe("CODIGO_MATERIAL", fonte->FieldByName("CODIGO_MATERIAL")->Value());
        poe("SEQUENCIAL_PRODUTO_NOVO", Variant(vSQ_Produto));
        poe("CODIGO_PRODUTO_NOVO", Variant(Codigo(vCOD_Produto)));
        poe("CODIGO_MATERIAL_NOVO", Variant(vCOD_Material));
        poe("CODIGO_BARRA_NOVO", Variant(barra));
        q->ExecSQL();
    }
    // Set again so the next exit of the source field draws fresh numbers for another copy.
    geraNumero = true;
    // The new product is published by its new key.
    PublicaProdutoCopiado(Codigo(vSQ_Produto));
}

void TF_ProdutosCopiar::PublicaProdutoCopiado(const String& SequencialProduto) {
    // Nothing is published when the Produtos webhook feature is off.
    if (!framework::RecursoIntegracaoHabilitado(integration::kApiWebhooks, "Produtos")) return;
    integration::ExigePublicacao([&] {
        std::unique_ptr<integration::TProdutos> produtos(new integration::TProdutos(nullptr));
        // "I" is the publication's insert operation, matching the operations the list window
        // sends.
        return produtos->Post_Produto_Novo(SequencialProduto, "I", "N");
    });
}

}  // namespace products
