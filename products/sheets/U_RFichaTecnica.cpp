/*
 * Builds two reports in code, a technical sheet with sections that each layout shows or hides and
 * a fiscal sheet, and prints them for one product. The user picks the product and ticks layouts.
 * B_VisualizaClick then, for each ticked layout in a fixed order, stores its letter in
 * tipoRelatorio, opens the report's driving query through AbreLayout, and previews or prints it.
 * gerarPDF exports one layout instead. While the main report prints, each product's group header
 * runs PreparaRelatorio, which reopens the product and its detail queries and sets section
 * visibility. The text-box and revision bands size themselves in their own BeforePrint handlers.
 */
#include "products/sheets/U_RFichaTecnica.h"

#include <cmath>
#include <tuple>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_TOREL.h"
#include "platform/export/privatefolder.h"
#include "platform/report/fonts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using namespace report;

namespace {

// The window's height with the product panel shown. habilitaPesquisaProduto subtracts the panel's
// height when it hides the panel.
constexpr int kAlturaJanela = 266;
// A text box's row (inches), as laid out before its text is measured.
constexpr double kLinhaTexto = 0.1667;

// The columns of a product as the sheet shows them, over the product P.
const char* const kColunasProduto = R"(
SELECT X.*,
       (SELECT MAX(F.NOME)
          FROM TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL H, TOREL_RH.FUNCIONARIO F
         WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL = X.ID_HISTORICO_BLOQUEIO_MATERIAL
           AND H.SITUACAO_APROVACAO = 'A'
           AND H.TIPO = 'D'
           AND F.USERNAME = H.USUARIO_APROVACAO) NOME_USUARIO_APROVA
  FROM (SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.SIF, P.REGISTRO_ROTULO, P.DESCRICAO,
               P.DESCRICAO_MINISTERIO,
               P.QUANTIDADE_MINIMA_PECAS || ' à ' || P.QUANTIDADE_MAXIMA_PECAS || ' pças' QTDE_PECAS_CAIXA,
               P.PESO_PECA_MINIMO || ' kg à ' || P.PESO_PECA_MAXIMO || ' kg' CLASSIFICACAO_PESO_PECA,
               P.LIMITE_PESO_MINIMO, P.LIMITE_PESO_MAXIMO, P.DIAS_VALIDADE, P.ID_FICHA_TECNICA, P.PESO_BRUTO,
               P.PESO_BRUTO || ' kg' PESO_MEDIO_CAIXA,
               'N/A' CONTRA_MARCA_CLIENTE,
               'N/A' INFORMACOES_ADICIONAIS,
               P.TIPO_EMBALAGEM_PRIMARIA, P.CARACTERISTICA_PRODUTO, P.DESCRITIVO_EMBALAGEM_PRIMARIA,
               P.OBS_ADIC_EMBALAGEM_PRIMARIA, P.DESCRITIVO_EMB_SECUNDARIA, P.OBS_ADIC_EMB_SECUNDARIA,
               P.INF_ADICIONAIS_FICHA, P.TEMPERATURA_CONSERVACAO,
               (SELECT E.CODIGO_EAN FROM TOREL_VEN.PRODUTO_EAN E
                 WHERE E.ID_PRODUTO_EAN = (SELECT MIN(E2.ID_PRODUTO_EAN) FROM TOREL_VEN.PRODUTO_EAN E2
                                            WHERE E2.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
                                              AND E2.PADRAO = '13')) GTIM_13,
               (SELECT E.CODIGO_EAN FROM TOREL_VEN.PRODUTO_EAN E
                 WHERE E.ID_PRODUTO_EAN = (SELECT MIN(E2.ID_PRODUTO_EAN) FROM TOREL_VEN.PRODUTO_EAN E2
                                            WHERE E2.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
                                              AND E2.PADRAO = '14')) GTIM_14,
               TRUNC(SYSDATE) DATA_EMISSAO,
               TO_CHAR(NVL((SELECT MAX(R.NUMERO_REVISAO) FROM TOREL_PCP.REVISAO_FICHA_TECNICA R
                             WHERE R.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO), 0), 'FM000') NUMERO_REVISAO,
               NVL((SELECT MAX(R.DATA_REVISAO) FROM TOREL_PCP.REVISAO_FICHA_TECNICA R
                     WHERE R.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO),
                   NVL(P.DATA_CRIACAO, P.DATA_ALTERACAO)) DATA_REVISAO,
               (SELECT MAX(F.NOME) FROM TOREL_RH.FUNCIONARIO F
                 WHERE UPPER(F.USERNAME) = UPPER(P.USUARIO_CRIACAO)) NOME_USUARIO_PD,
               (SELECT MAX(H.ID_HISTORICO_BLOQUEIO_MATERIAL) FROM TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL H
                 WHERE H.CODIGO_MATERIAL = P.CODIGO_MATERIAL
                   AND H.DATA = (SELECT MAX(H2.DATA) FROM TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL H2
                                  WHERE H2.CODIGO_MATERIAL = P.CODIGO_MATERIAL)) ID_HISTORICO_BLOQUEIO_MATERIAL
          FROM TOREL_VEN.PRODUTO P
)";

// The products of the work table and this one as one set, which the
// product key's index serves: an OR of the two would read every product of
// the company.
String SqlProdutoPrincipal() {
    // Rows whose key sits in CLAUSULA_IN under CHAVE 1, plus the bound product, with UNION
    // dropping a repeat. Ordering by product code keeps each product's rows together for the group
    // header that breaks on CODIGO_PRODUTO.
    return String("SELECT /*PRG#7412*/ TMP.* FROM (") + kColunasProduto + R"(
         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
           AND P.SEQUENCIAL_PRODUTO IN (SELECT CI.NUMERO FROM TOREL.CLAUSULA_IN CI WHERE CI.CHAVE = 1
                                        UNION
                                        SELECT :SEQUENCIAL_PRODUTO FROM DUAL)) X) TMP
 ORDER BY TMP.CODIGO_PRODUTO)";
}

// The single product of the current group, which PreparaRelatorio reopens for every group.
String SqlProduto() {
    return String("SELECT /*PRG#7412*/ TMP.* FROM (") + kColunasProduto + R"(
         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
           AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) X) TMP)";
}

// The standard type is spliced into the literal. The callers pass only 'Q' (quality) and 'M'
// (microbiological).
String SqlPadrao(char tipo) {
    return String(R"(SELECT /*PRG#7412*/ PP.DESCRICAO, PP.REFERENCIA
  FROM TOREL_PCP.PADRAO_PRODUTO PP
 WHERE PP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND PP.TIPO_PADRAO = ')") + tipo + R"('
 ORDER BY PP.ID_PADRAO_PRODUTO)";
}

// Pictures of one kind in key order. The callers pass "PR", "EP" and "ES".
String SqlImagens(const char* tipo) {
    return String(R"(SELECT /*PRG#7412*/ I.ARQUIVO, I.DESCRICAO, I.NOME_ARQUIVO
  FROM TOREL_PCP.IMAGENS_FICHA_TECNICA I
 WHERE I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND I.TIPO_IMAGEM = ')") + tipo + R"('
 ORDER BY I.ID_IMAGENS_FICHA_TECNICA)";
}

// The materials of packaging items of the sheet and of every component
// sheet below it, each sheet once: sheets that come round to one another
// end the walk instead of repeating it.
String SqlEmbalagem(char tipo) {
    // The sheet's own items come from the first condition. The CONNECT BY list adds the component
    // sheets at every depth below it.
    return String(R"(SELECT /*PRG#7412*/ FTI.CODIGO_MATERIAL, M.NOME
  FROM TOREL_PCP.FICHA_TECNICA_ITEM FTI, TOREL_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = FTI.CODIGO_MATERIAL
   AND FTI.ESPECIE = 'E'
   AND FTI.TIPO_EMBALAGEM = ')") + tipo + R"('
   AND (FTI.ID_FICHA_TECNICA = :ID_FICHA_TECNICA
        OR FTI.ID_FICHA_TECNICA IN (SELECT C.ID_FICHA_TECNICA_COMPONENTE
                                      FROM TOREL_PCP.FICHA_TECNICA_ITEM C
                                   CONNECT BY NOCYCLE PRIOR C.ID_FICHA_TECNICA_COMPONENTE = C.ID_FICHA_TECNICA
                                     START WITH C.ID_FICHA_TECNICA = :ID_FICHA_TECNICA))
 ORDER BY FTI.CODIGO_MATERIAL, FTI.ID_FICHA_TECNICA_ITEM)";
}

// One row per language description of the product, its label built as "Descrição " plus the
// language name in InitCap.
const char* const kSqlIdiomas = R"(SELECT /*PRG#7412*/ InitCap('Descrição ' || I.DESCRICAO) NOME_COLUNA,
       PP.DESCRICAO DESCRICAO_MINISTERIO
  FROM TOREL_VEN.PRODUTO_PCP PP, TOREL_PCP.IDIOMA I
 WHERE I.ID_IDIOMA = PP.ID_IDIOMA
   AND PP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
 ORDER BY PP.ID_PRODUTO_PCP)";

// Line k of n goes to the first column of row k while k <= h (n / 2
// rounded), else to the second column of row k - h.
const char* const kSqlNutricao = R"(SELECT /*PRG#7412*/ A.LINHA,
       A.DESCRICAO DESCRICAO_1, A.QUANTIDADE QUANTIDADE_1, A.PERCENTUAL_DIARIO PERCENTUAL_DIARIO_1,
       B.DESCRICAO DESCRICAO_2, B.QUANTIDADE QUANTIDADE_2, B.PERCENTUAL_DIARIO PERCENTUAL_DIARIO_2
  FROM (SELECT ROW_NUMBER() OVER (ORDER BY T.ID_TABELA_NUTRICIONAL) LINHA, COUNT(*) OVER () TOTAL,
               T.DESCRICAO, T.QUANTIDADE, T.PERCENTUAL_DIARIO
          FROM TOREL_VEN.TABELA_NUTRICIONAL T
         WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) A
  LEFT JOIN (SELECT ROW_NUMBER() OVER (ORDER BY T.ID_TABELA_NUTRICIONAL) LINHA,
                    T.DESCRICAO, T.QUANTIDADE, T.PERCENTUAL_DIARIO
               FROM TOREL_VEN.TABELA_NUTRICIONAL T
              WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) B
    ON B.LINHA = A.LINHA + ROUND(A.TOTAL * 0.5)
 WHERE A.LINHA <= ROUND(A.TOTAL * 0.5)
 ORDER BY A.LINHA)";

// The texts of a revision joined with ";" in the order of their keys.
const char* const kSqlRevisao = R"(SELECT /*PRG#7412*/ '000' NUMERO_REVISAO, 'INCLUSÃO' DESCRITIVO, -1 ORDEM FROM DUAL
UNION ALL
SELECT TO_CHAR(R.NUMERO_REVISAO, 'fm000') NUMERO_REVISAO,
       LISTAGG(R.DESCRICAO, ';') WITHIN GROUP (ORDER BY R.ID_REVISAO_FICHA_TECNICA) DESCRITIVO,
       R.NUMERO_REVISAO ORDEM
  FROM TOREL_PCP.REVISAO_FICHA_TECNICA R
 WHERE R.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
 GROUP BY R.NUMERO_REVISAO
 ORDER BY 3)";

// One row of the product's fiscal view. Codes are joined to their descriptions with " - ", and
// TIPO_PECA's numbers 1 to 6 become names; any other value gives null.
const char* const kSqlProdutoFiscal = R"(SELECT /*PRG#7412*/ VP.SEQUENCIAL_PRODUTO,
       VP.CODIGO_PRODUTO || ' - ' || VP.DESCRICAO PRODUTO,
       VP.CODIGO_CLASSIFICACAO_FISCAL || ' - ' || VP.DESCRICAO_CLASSIFICACAO CLASSIFICACAO_FISCAL,
       VP.CODIGO_NCM NCM,
       VP.CODIGO_GRUPO_ICMS || ' - ' || VP.DESCRICAO_GRUPO_ICMS GRUPO_ICMS,
       VP.DESTACA_IPI_BASE_CALCULO_ICMS, VP.SUBSTITUICAO_PIS_COFINS, VP.DESCONTA_DIFERENCA_ICMS,
       VP.SUBSTITUICAO_RETENCAO, VP.PAPEL_IMUNE, VP.NUMERO_RECOPI, VP.DESCRICAO_FATURAMENTO,
       VP.DESCRICAO_MINISTERIO, VP.TIPO_FRETE,
       DECODE(VP.TIPO_PECA, 1, 'Traseiro', 2, 'PA', 3, 'Dianteiro', 4, 'TR+PA', 5, 'Corte Menor',
              6, 'DI+TR+PA') TIPO_PECA,
       VP.NBM, VP.CODIGO_INAC, VP.HAM, VP.CREDITO_PRESUMIDO, VP.COMESTIVEL, VP.UTILIZA_PAGAMENTO_ICMS,
       VP.PRINCIPAL,
       VP.CODIGO_TIPO_EFD || ' - ' || VP.DESC_TIPO_EFD TIPO_EFD,
       VP.CODIGO_GENERO || ' - ' || VP.DESC_GENERO GENERO_EFD,
       VP.CODIGO_CLASSIFICACAO || ' - ' || VP.DESC_CLASSIFICACAO CLASSIFICACAO_EFD,
       VP.CODIGO_EX_IPI, VP.CODIGO_LST, VP.ALIQUOTA_ICMS ALIQUOTA_ICMS_INTERNO,
       VP.CODIGO_PRODUTO_ANP, VP.DESCRICAO_PRODUTO_ANP, VP.ANP_PERCENTUAL_MIXGN
  FROM TOREL_VEN.V_PRODUTO VP
 WHERE VP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)";

// Only pending log rows: NVL turns a null approval state into 'A', so such rows are left out with
// the approved ones.
const char* const kSqlProdutoFiscalLog = R"(SELECT /*PRG#7412*/ LPF.*,
       LPF.CAMPO || ': ' || LPF.VALOR_ANTERIOR || ' -> ' || LPF.VALOR_NOVO DESCRITIVO,
       LPF.USUARIO USUARIO_ALTERACAO, LPF.DATA DATA_ALTERACAO
  FROM TOREL_VEN.LOG_PRODUTO_FISCAL LPF
 WHERE LPF.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND NVL(LPF.SITUACAO_APROVACAO, 'A') = 'P'
 ORDER BY LPF.ID_LOG_PRODUTO_FISCAL)";

// A text box's height (points) for its text: as many rows as the memo's
// face wraps it into at the memo's width, at least one; one row of the
// reckoning by characters when it cannot be measured. Counting characters
// would give rows the face does not fit, and lines would run out of the
// frame drawn round the box.
double AlturaTexto(const TReportMemo& memo, const String& texto) {
    // The one-line minimum keeps an empty or whitespace text at one row, instead of a box of
    // height zero.
    try {
        return std::max(WrappedHeight(memo.Font, texto, memo.Width), FontMetrics(memo.Font).LineHeight);
    } catch (const std::exception&) {
        // Any failure to measure falls back to a single row of kLinhaTexto inches.
        return Inch(kLinhaTexto);
    }
}

// Takes left, top, width and height in inches and converts each to the report's units.
TBox In(double left, double top, double width, double height) {
    return {Inch(left), Inch(top), Inch(width), Inch(height)};
}

report::TFontStyle Fonte(double size, bool bold = false) {
    report::TFontStyle f;
    f.Size = size;
    f.Bold = bold;
    return f;
}

// Closing first makes the new parameter values take effect on the next Open, even when the query
// was already open.
void Reabre(db::TQuery* q, std::initializer_list<std::pair<const char*, Variant>> params) {
    q->Close();
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->Open();
}

}  // namespace

// The parts of the main report that the layouts show, hide and move.
struct TF_RFichaTecnica::TSecoes {
    // MontaRelatorio fills every pointer. The two materials lists arrive through bloco's out
    // parameter. PreparaRelatorio then dereferences them all.
    TSubReport* regiaoProduto = nullptr;
    TSubReport* listaIdiomas = nullptr;
    TSubReport* dadosProduto = nullptr;
    TSubReport* padroes = nullptr;
    TSubReport* nutricao = nullptr;
    TSubReport* caracteristicas = nullptr;
    TSubReport* embalagemPrimaria = nullptr;
    TSubReport* embalagemSecundaria = nullptr;
    TSubReport* revisao = nullptr;
    TSubReport* materiaisPrimaria = nullptr;
    TSubReport* materiaisSecundaria = nullptr;
};

// The queries are created before MontaRelatorio because the sections bind to them. secoes_ must
// exist before that call too.
TF_RFichaTecnica::TF_RFichaTecnica(rtl::TComponent* owner) : TF_Print_Form5(owner) {
    SetName("F_RFichaTecnica");
    Caption = "Ficha Técnica";
    Width = 420;
    Height = kAlturaJanela;

    pnlProduto = NewControl<TPanel>(this, this, "pnlProduto");
    pnlProduto->Top = 30;
    pnlProduto->Height = 60;
    auto* lblProduto = NewControl<TLabel>(this, pnlProduto, "lblProduto");
    lblProduto->Caption = "Produto";
    edtProduto = NewControl<framework::TNumEdit>(this, pnlProduto, "edtProduto");
    edtProduto->SetAlignment(taRightJustify);
    edtProduto->SetDecimals(0);
    edtProduto->SetShowSeparator(false);
    lblProduto->SetFocusControl(edtProduto);
    btnProduto = NewControl<TSpeedButton>(this, pnlProduto, "btnProduto");
    txtProduto = NewControl<TLabel>(this, pnlProduto, "txtProduto");
    txtProduto->Caption = "";

    pnlTipoRelatorio = NewControl<TPanel>(this, this, "pnlTipoRelatorio");
    auto caixa = [this](const char* nome, const char* caption) {
        auto* c = NewControl<TCheckBox>(this, pnlTipoRelatorio, nome);
        c->Caption = caption;
        return c;
    };
    ckbLayoutComercial = caixa("ckbLayoutComercial", "Layout Comercial");
    // The commercial layout is the only one ticked by default.
    ckbLayoutComercial->SetChecked(true);
    ckbLayoutExportacao = caixa("ckbLayoutExportacao", "Layout Exportação");
    ckbLayoutFabrica = caixa("ckbLayoutFabrica", "Layout Fábrica");
    // The doubled ampersand shows one literal "&" instead of marking a shortcut key.
    ckbLayoutPD = caixa("ckbLayoutPD", "Layout P&&D");
    ckbLayoutFiscal = caixa("ckbLayoutFiscal", "Layout Fiscal");

    Q_ProdutoPrincipal = NovaConsulta(this, "Q_ProdutoPrincipal", SqlProdutoPrincipal());
    Q_Produto = NovaConsulta(this, "Q_Produto", SqlProduto());
    Q_DescricaoIdiomas = NovaConsulta(this, "Q_DescricaoIdiomas", kSqlIdiomas);
    Q_PadraoQualidade = NovaConsulta(this, "Q_PadraoQualidade", SqlPadrao('Q'));
    Q_PadraoMicrobiologico = NovaConsulta(this, "Q_PadraoMicrobiologico", SqlPadrao('M'));
    Q_InformacaoNutricional = NovaConsulta(this, "Q_InformacaoNutricional", kSqlNutricao);
    Q_ImagensProduto = NovaConsulta(this, "Q_ImagensProduto", SqlImagens("PR"));
    Q_ImagensEmbalagemPrimaria = NovaConsulta(this, "Q_ImagensEmbalagemPrimaria", SqlImagens("EP"));
    Q_ImagensEmbalagemSecundaria = NovaConsulta(this, "Q_ImagensEmbalagemSecundaria", SqlImagens("ES"));
    Q_EmbalagemPrimaria = NovaConsulta(this, "Q_EmbalagemPrimaria", SqlEmbalagem('P'));
    Q_EmbalagemSecundaria = NovaConsulta(this, "Q_EmbalagemSecundaria", SqlEmbalagem('S'));
    Q_Revisao = NovaConsulta(this, "Q_Revisao", kSqlRevisao);
    Q_ProdutoFiscal = NovaConsulta(this, "Q_ProdutoFiscal", kSqlProdutoFiscal);
    Q_ProdutoFiscalLog = NovaConsulta(this, "Q_ProdutoFiscalLog", kSqlProdutoFiscalLog);

    ppRelatorio = new TReport(this);
    ppRelatorio->SetName("ppRelatorio");
    ppReportFiscal = new TReport(this);
    ppReportFiscal->SetName("ppReportFiscal");
    secoes_ = std::make_shared<TSecoes>();
    MontaRelatorio();
    MontaRelatorioFiscal();

    btnProduto->OnClick = [this](rtl::TComponent* s) { btnProdutoClick(s); };
    edtProduto->OnExit = [this](rtl::TComponent* s) { edtProdutoExit(s); };
    edtProduto->OnKeyDown = [this](rtl::TComponent* s, Word& k, TShiftState sh) { edtProdutoKeyDown(s, k, sh); };
    // Both buttons share the preview handler, which tells them apart by Sender.
    B_Imprime->OnClick = B_Visualiza->OnClick;
}

void TF_RFichaTecnica::FormCreate(rtl::TComponent* Sender) {
    TF_Print_Form5::FormCreate(Sender);
    habilitaPesquisaProduto(true);
}

void TF_RFichaTecnica::setSequencialProduto(const Variant& pSequencialProduto) { vSequencialProduto = pSequencialProduto; }

// Showing the panel also clears any chosen product. Hiding it shrinks the window by the panel's
// height, for example 266 - 60 = 206.
void TF_RFichaTecnica::habilitaPesquisaProduto(bool ativar) {
    pnlProduto->SetVisible(ativar);
    if (ativar) {
        edtProduto->SetValue(0);
        vSequencialProduto = 0;
        txtProduto->Caption = "";
        Height = kAlturaJanela;
    } else {
        Height = kAlturaJanela - pnlProduto->Height;
    }
}

void TF_RFichaTecnica::edtProdutoKeyDown(rtl::TComponent* Sender, Word& Key, TShiftState) {
    if (Key == VK_F3) btnProdutoClick(Sender);
}

void TF_RFichaTecnica::btnProdutoClick(rtl::TComponent* Sender) {
    // F3 goes through this handler too, so a disabled button also blocks the key.
    if (!btnProduto->Enabled()) return;
    edtProduto->SetFocus();
    Variant codigo = framework::F_PesquisaGlobal5->Open(
        "SELECT PR.CODIGO_PRODUTO \"Código\", PR.DESCRICAO \"Descrição\" FROM TOREL_VEN.PRODUTO PR "
        "ORDER BY PR.DESCRICAO ASC",
        1, 2, 3, framework::pgWordSearch);
    if (codigo.IsNull()) return;
    // The search returns CODIGO_PRODUTO. The exit handler turns it into the SEQUENCIAL_PRODUTO
    // that the reports use.
    edtProduto->SetValue(codigo.AsDouble());
    edtProdutoExit(Sender);
}

void TF_RFichaTecnica::edtProdutoExit(rtl::TComponent*) {
    const double codigo = edtProduto->Value();
    if (codigo == 0) {
        txtProduto->Caption = "";
        vSequencialProduto = 0;
        return;
    }
    // This ownerless query is freed by the unique_ptr. The code is bound as text.
    auto q = std::unique_ptr<db::TQuery>(NovaConsulta(nullptr, "",
        "SELECT PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO FROM TOREL_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"));
    q->ParamByName("CODIGO_PRODUTO")->SetValue(rtl::FloatToStr(codigo));
    q->Open();
    if (q->IsEmpty()) {
        // The key and the description are cleared before aborting, so an unknown code never leaves
        // an earlier product selected.
        MessageDlg("ATENÇÃO! Produto não localizado.", mtWarning, {mbOK}, 0);
        vSequencialProduto = 0;
        txtProduto->Caption = "";
        rtl::Abort();
    }
    vSequencialProduto = q->FieldByName("SEQUENCIAL_PRODUTO")->AsVariant();
    txtProduto->Caption = q->FieldByName("DESCRICAO")->AsString();
}

// "I" is the fiscal layout. Every other letter drives the main report from Q_ProdutoPrincipal, and
// its sections open later, per product, in PreparaRelatorio.
TReport* TF_RFichaTecnica::AbreLayout(const String& letra) {
    if (letra == "I") {
        Reabre(Q_ProdutoFiscal, {{"SEQUENCIAL_PRODUTO", vSequencialProduto}});
        return ppReportFiscal;
    }
    Reabre(Q_ProdutoPrincipal,
           {{"CODIGO_EMPRESA", framework::RetornaEmpresa()}, {"SEQUENCIAL_PRODUTO", vSequencialProduto}});
    return ppRelatorio;
}

void TF_RFichaTecnica::B_VisualizaClick(rtl::TComponent* Sender) {
    if (vSequencialProduto.IsNull() || vSequencialProduto.AsDouble() == 0) {
        MessageDlg("Atenção! É necessário informar um produto. Por favor verifique!", mtWarning, {mbOK}, 0);
        rtl::Abort();
    }
    // Ticked layouts print one after another in this order, each as a separate preview or print
    // job.
    const std::pair<TCheckBox*, const char*> caixas[] = {
        {ckbLayoutComercial, "C"}, {ckbLayoutExportacao, "E"}, {ckbLayoutFabrica, "F"},
        {ckbLayoutPD, "P"},        {ckbLayoutFiscal, "I"},
    };
    bool algum = false;
    for (const auto& [caixa, letra] : caixas) algum = algum || caixa->Checked();
    if (!algum) {
        MessageDlg("Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!", mtWarning,
                   {mbOK}, 0);
        rtl::Abort();
    }
    tipoRelatorio = "";
    for (const auto& [caixa, letra] : caixas) {
        if (!caixa->Checked()) continue;
        // tipoRelatorio is set before the report runs, because the group header reads it through
        // PreparaRelatorio while printing.
        tipoRelatorio = letra;
        TReport* relatorio = AbreLayout(tipoRelatorio);
        if (Sender == B_Imprime)
            relatorio->Print();
        else
            Preview(Sender, relatorio);
    }
}

// An empty result stands for "no folder". gerarPDF refuses to export in that case.
String TF_RFichaTecnica::RetornaPastaTemporaria() {
    try {
        return exporting::PrivateFolder();
    } catch (const rtl::Exception&) {
        return "";
    }
}

String TF_RFichaTecnica::gerarPDF(const Variant& pSequencialProduto, TLayoutType layout) {
    setSequencialProduto(pSequencialProduto);
    static const char* const letras[] = {"C", "E", "F", "P", "I"};
    // The enum's value indexes the letters in the same order as the check boxes in
    // B_VisualizaClick.
    tipoRelatorio = letras[static_cast<int>(layout)];
    TReport* relatorio = AbreLayout(tipoRelatorio);
    // The PDF goes where only this user may read or replace it.
    const String pasta = RetornaPastaTemporaria();
    if (pasta.empty())
        throw rtl::Exception("Não foi possível gerar o PDF da ficha técnica: a pasta temporária do usuário não está "
                             "disponível.");
    // The file name is appended straight to the folder string. For example, product 123 gives the
    // folder followed by "Produto123.pdf".
    const String arquivo = pasta + "Produto" + vSequencialProduto.AsString() + ".pdf";
    relatorio->ExportToPdf(arquivo);
    return arquivo;
}

// Estimates a height by counting characters: each line, without a trailing CR, takes ceil(length /
// pTamanhoLinha) rows. For example, "abcdefghij\nxy" at 4 characters per row gives 3 + 1 = 4 rows.
// Empty lines count no rows, so an empty text gives 0. A non-positive width returns a single row's
// height.
float TF_RFichaTecnica::retornaTamanhoMemo(const String& pTexto, int pTamanhoLinha, double pAlturaLinha) {
    if (pTamanhoLinha <= 0) return float(pAlturaLinha);
    int linhas = 0;
    size_t inicio = 0;
    // The loop condition lets a text ending in '\n' read its empty last line and then stop on the
    // break.
    while (inicio <= pTexto.size()) {
        size_t fim = pTexto.find('\n', inicio);
        if (fim == String::npos) fim = pTexto.size();
        String linha = pTexto.substr(inicio, fim - inicio);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        const int tamanho = rtl::Length(linha);
        linhas += (tamanho + pTamanhoLinha - 1) / pTamanhoLinha;
        if (fim == pTexto.size()) break;
        inicio = fim + 1;
    }
    return float(linhas * pAlturaLinha);
}

void TF_RFichaTecnica::PreparaRelatorio(const String& TipoRelatorio) {
    // Every detail query is closed first, so a section of a layout that skips its query never
    // shows the previous product's rows.
    for (db::TQuery* q : {Q_PadraoMicrobiologico, Q_PadraoQualidade, Q_InformacaoNutricional, Q_DescricaoIdiomas,
                          Q_ImagensProduto, Q_ImagensEmbalagemPrimaria, Q_ImagensEmbalagemSecundaria,
                          Q_EmbalagemPrimaria, Q_EmbalagemSecundaria, Q_Revisao, Q_Produto})
        q->Close();
    // Q_Produto follows the current group's row of Q_ProdutoPrincipal. The fiscal letter and
    // unknown letters return right after this reopen.
    Reabre(Q_Produto, {{"CODIGO_EMPRESA", framework::RetornaEmpresa()},
                       {"SEQUENCIAL_PRODUTO", Q_ProdutoPrincipal->FieldByName("SEQUENCIAL_PRODUTO")->AsVariant()}});
    const bool comercial = TipoRelatorio == "C", exportacao = TipoRelatorio == "E", fabrica = TipoRelatorio == "F",
               pd = TipoRelatorio == "P";
    if (!comercial && !exportacao && !fabrica && !pd) return;
    TSecoes& s = *secoes_;
    // Each section follows the one before it; a hidden one gives up its
    // room, so the languages list opens the sheet when the descriptions are
    // hidden and the characteristics follow the standards without nutrition.
    s.regiaoProduto->Visible = !exportacao;
    // Commercial shows descriptions and nutrition. Export swaps the descriptions for the language
    // list and drops nutrition. Factory adds the materials lists. P&D adds the materials lists and
    // the revisions.
    s.listaIdiomas->Visible = exportacao;
    s.nutricao->Visible = !exportacao;
    const bool materiais = fabrica || pd;
    s.materiaisPrimaria->Visible = materiais;
    s.materiaisSecundaria->Visible = materiais;
    s.revisao->Visible = pd;

    const Variant chave = Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsVariant();
    const Variant ficha = Q_Produto->FieldByName("ID_FICHA_TECNICA")->AsVariant();
    // Only the queries of visible sections are opened. The two materials queries are keyed by the
    // product's sheet; the others by the product key.
    auto abre = [&](db::TQuery* q) { Reabre(q, {{"SEQUENCIAL_PRODUTO", chave}}); };
    auto abreFicha = [&](db::TQuery* q) { Reabre(q, {{"ID_FICHA_TECNICA", ficha}}); };
    abre(Q_PadraoMicrobiologico);
    if (exportacao) abre(Q_DescricaoIdiomas);
    abre(Q_PadraoQualidade);
    if (!exportacao) abre(Q_InformacaoNutricional);
    abre(Q_ImagensProduto);
    if (materiais) abreFicha(Q_EmbalagemPrimaria);
    abre(Q_ImagensEmbalagemPrimaria);
    abre(Q_ImagensEmbalagemSecundaria);
    if (materiais) abreFicha(Q_EmbalagemSecundaria);
    if (pd) abre(Q_Revisao);
}

void TF_RFichaTecnica::CarregaLogotipo(TReportImage* imagem, bool& carregado) {
    // The flag is set before the attempt, so a logo that failed to load is not retried on later
    // prints of the same report. A hidden image is never loaded.
    if (carregado || !imagem->Visible) return;
    carregado = true;
    try {
        if (auto logo = framework::RetornaLogotipoEmpresa()) imagem->SetPicture(logo->Data);
    } catch (const rtl::Exception&) {
        // The sheet prints without the logo.
    }
}

namespace {

// A label and, beside it, the field of the band's dataset.
void Campo(TReportBand* b, const char* rotulo, const char* campo, double left, double top, double larguraRotulo,
           double larguraCampo) {
    // The label is bold and sits at LEFT. The value starts right after the label's width, with
    // auto-size off so it keeps its width.
    b->AddLabel(rotulo, In(left, top, larguraRotulo, 0.17))->Font = Fonte(8, true);
    auto* t = b->AddDataText(campo, In(left + larguraRotulo, top, larguraCampo, 0.17));
    t->Font = Fonte(8);
    t->AutoSize = false;
}

// A title spanning WIDTH, centred on a silver fill.
TReportLabel* Titulo(TReportBand* b, const char* texto, double top, double width) {
    auto* l = b->AddLabel(texto, In(0, top, width, 0.2));
    l->Font = Fonte(9, true);
    l->Alignment = taCenter;
    l->AutoSize = false;
    l->Transparent = false;
    l->Color = report::clSilver;
    return l;
}

// A sub-report of BAND over DATASET, its detail band HEIGHT inches tall.
TSubReport* Secao(TReportBand* band, db::TDataSet* dados, double top, double width, double altura,
                  TReportItem* segue, const char* nome) {
    auto* sub = band->AddSubReport(In(0, top, width, altura), nome);
    sub->DataSet = dados;
    // Shifting relative to SEGUE moves this section up or down with the one before it when that
    // one hides or grows.
    sub->ShiftRelativeTo = segue;
    return sub;
}

// A framed text box with its title, then what follows it: a picture list
// (and, for packaging, a materials list before it), sized when it prints.
struct TCaixaTexto {
    TReportShape* moldura;
    TReportMemo* texto;
};

TCaixaTexto CaixaTexto(TReportBand* b, const char* campo, double width) {
    TCaixaTexto c;
    // Placeholder sizes only: the band's BeforePrint sets the memo's and the frame's heights for
    // each row.
    c.moldura = b->AddShape(In(0, 0.25, width, 0.3));
    c.texto = b->AddMemo("", In(0.05, 0.28, width - 0.1, kLinhaTexto));
    c.texto->DataField = campo;
    c.texto->Font = Fonte(8);
    return c;
}

// Pictures with their descriptions, one a row.
TSubReport* Fotos(TReportBand* b, db::TDataSet* dados, const char* titulo, double width, const char* nome) {
    // Starts at 0.7 in, below the box's placeholder frame. bloco's BeforePrint moves it once the
    // text is measured.
    auto* sub = b->AddSubReport(In(0, 0.7, width, 0.2), nome);
    sub->DataSet = dados;
    auto* t = sub->AddBand(rbTitle, Inch(0.22));
    auto* l = t->AddLabel(titulo, In(0, 0.02, width, 0.18));
    l->Font = Fonte(8, true);
    l->AutoSize = false;
    l->Alignment = taCenter;
    // Each picture row is 2.2 in tall, with a 2.5 × 1.8 in image centred above its description.
    auto* d = sub->AddBand(rbDetail, Inch(2.2));
    auto* img = d->AddImage(In(width / 2 - 1.25, 0.05, 2.5, 1.8));
    img->DataField = "ARQUIVO";
    img->Stretch = true;
    auto* desc = d->AddDataText("DESCRICAO", In(0, 1.9, width, 0.18));
    desc->Font = Fonte(8);
    desc->AutoSize = false;
    desc->Alignment = taCenter;
    return sub;
}

// A band as tall as what it shows, once its items are placed for the row.
void AjustaAltura(TReportBand* band) {
    // Hidden items are skipped, so a block with no text ends at its pictures, plus 0.05 in.
    double altura = 0;
    for (const TReportItem* item : band->Items())
        if (item->Visible) altura = std::max(altura, item->Bottom());
    band->Height = altura + Inch(0.05);
}

// The page footer of both reports; its user label, filled in when the
// report prints.
TReportLabel* RodapePagina(TReport& r, double w, const char* banda, const char* rotuloUsuario) {
    // Both reports share this footer layout. The caller keeps the returned label and fills in the
    // user in the report's BeforePrint.
    auto* rodape = r.AddBand(rbPageFooter, Inch(0.3), banda);
    rodape->AddShape(In(0, 0, w, 0.02))->Shape = stHorLine;
    rodape->AddLabel("DALVIREM Software", In(0, 0.06, 1.5, 0.17))->Font = Fonte(7);
    auto* usuario = rodape->AddLabel("Usuário: ", In(1.8, 0.06, 2.2, 0.17), rotuloUsuario);
    usuario->Font = Fonte(7);
    rodape->AddLabel("Emissão:", In(4.2, 0.06, 0.6, 0.17))->Font = Fonte(7);
    rodape->AddSysData(sdDate, In(4.8, 0.06, 1.0, 0.17))->Font = Fonte(7);
    rodape->AddLabel("Pag.:", In(w - 0.7, 0.06, 0.35, 0.17))->Font = Fonte(7);
    rodape->AddSysData(sdPageNumber, In(w - 0.3, 0.06, 0.3, 0.17))->Font = Fonte(7);
    return usuario;
}

TSubReport* Materiais(TReportBand* b, db::TDataSet* dados, double width, const char* nome) {
    // Lists the packaging materials below the text box, with a code and name header row.
    auto* sub = b->AddSubReport(In(0, 0.6, width, 0.2), nome);
    sub->DataSet = dados;
    auto* t = sub->AddBand(rbTitle, Inch(0.2));
    t->AddLabel("CÓDIGO", In(0, 0.02, 1, 0.17))->Font = Fonte(8, true);
    t->AddLabel("DESCRIÇÃO", In(1.1, 0.02, 5, 0.17))->Font = Fonte(8, true);
    auto* d = sub->AddBand(rbDetail, Inch(0.18));
    d->AddDataText("CODIGO_MATERIAL", In(0, 0, 1, 0.17))->Font = Fonte(8);
    d->AddDataText("NOME", In(1.1, 0, width - 1.1, 0.17))->Font = Fonte(8);
    return sub;
}

}  // namespace

void TF_RFichaTecnica::MontaRelatorio() {
    TReport& r = *ppRelatorio;
    r.ReportTitle = "Ficha Técnica";
    r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = Mm(6.35);
    r.DataSet = Q_ProdutoPrincipal;
    // The band width comes in points, so dividing by 72 gives inches for In.
    const double w = r.BandWidth() / 72.0;  // inches
    TSecoes& s = *secoes_;

    r.BeforePrint = [this](TReport*) {
        // The user name is refreshed on every print. The logo loads once for each report object.
        usuarioRelatorio_->Caption = "Usuário: " + framework::RetornaUsuario();
        CarregaLogotipo(logoRelatorio_, logoRelatorioCarregado_);
    };

    auto* cabecalho = r.AddBand(rbGroupHeader, Inch(1.2), "ppGroupHeaderBand1");
    // Grouping by product code, with a new page and a page-number reset, starts each product on
    // its own page 1.
    cabecalho->GroupField = "CODIGO_PRODUTO";
    cabecalho->NewPage = true;
    cabecalho->ResetPageNumber = true;
    // Runs once per product, before its sections print, so every section reads that product's
    // data.
    cabecalho->BeforePrint = [this](TReportBand*, bool&) { PreparaRelatorio(tipoRelatorio); };
    logoRelatorio_ = cabecalho->AddImage(In(0, 0, 1.6, 0.9), "ppImageLogo");
    logoRelatorio_->Stretch = true;
    auto* titulo = cabecalho->AddLabel("FICHA TÉCNICA DE CORTES \"IN NATURA\"", In(1.7, 0.8, w - 1.7, 0.3));
    titulo->Font = Fonte(14, true);
    titulo->AutoSize = false;
    titulo->Alignment = taCenter;
    auto dado = [&](const char* rotulo, const char* campo, double top, const char* formato = "") {
        cabecalho->AddLabel(rotulo, In(w - 2.3, top, 1.4, 0.17))->Font = Fonte(8, true);
        // Each header value reads Q_Produto, not the report's own dataset.
        auto* t = cabecalho->AddDataText(campo, In(w - 0.9, top, 0.9, 0.17));
        t->DataSet = Q_Produto;
        t->DisplayFormat = formato;
        t->Font = Fonte(8);
    };
    dado("DATA DE EMISSÃO", "DATA_EMISSAO", 0.05, "dd/mm/yyyy");
    dado("DATA DA REVISÃO", "DATA_REVISAO", 0.25, "dd/mm/yyyy");
    dado("NÚMERO DA REVISÃO", "NUMERO_REVISAO", 0.45);
    cabecalho->AddLabel("PÁGINAS", In(w - 2.3, 0.65, 1.4, 0.17))->Font = Fonte(8, true);
    cabecalho->AddSysData(sdPageNumber, In(w - 0.9, 0.65, 0.2, 0.17))->Font = Fonte(8);
    cabecalho->AddLabel("de", In(w - 0.68, 0.65, 0.2, 0.17))->Font = Fonte(8);
    cabecalho->AddSysData(sdPageCount, In(w - 0.45, 0.65, 0.2, 0.17))->Font = Fonte(8);

    auto* rodapeGrupo = r.AddBand(rbGroupFooter, Inch(0.3), "ppGroupFooterBand1");
    cabecalho->FooterBand = rodapeGrupo;
    rodapeGrupo->AddLabel("Elaboração:", In(0, 0.08, 0.9, 0.17))->Font = Fonte(8, true);
    auto* elaboracao = rodapeGrupo->AddDataText("NOME_USUARIO_PD", In(0.9, 0.08, 2.8, 0.17));
    elaboracao->DataSet = Q_Produto;
    elaboracao->Font = Fonte(8);
    rodapeGrupo->AddLabel("Aprovado por:", In(w / 2, 0.08, 1.0, 0.17))->Font = Fonte(8, true);
    auto* aprovacao = rodapeGrupo->AddDataText("NOME_USUARIO_APROVA", In(w / 2 + 1.0, 0.08, 2.8, 0.17));
    aprovacao->DataSet = Q_Produto;
    aprovacao->Font = Fonte(8);

    // The detail band starts at zero height and gets the sum of the section heights at the end.
    auto* detalhe = r.AddBand(rbDetail, 0, "ppDetailBand1");
    double top = 0;
    // Returns the current top and advances it by the section's height. The sections land at 0,
    // 0.4, 0.6, 1.9, 2.85, 3.45, 4.45, 5.45 and 6.45 in, for a total of 7.05 in.
    auto proxima = [&](double altura) {
        double t = top;
        top += altura;
        return t;
    };

    // a. The product.
    s.regiaoProduto = Secao(detalhe, Q_Produto, proxima(0.4), w, 0.4, nullptr, "RegiaoProduto");
    {
        auto* d = s.regiaoProduto->AddBand(rbDetail, Inch(0.4));
        Campo(d, "Descrição de Tipo:", "DESCRICAO_MINISTERIO", 0, 0.02, 1.3, w - 1.3);
        Campo(d, "Descrição Industrial", "DESCRICAO", 0, 0.2, 1.3, w - 1.3);
    }
    s.listaIdiomas = Secao(detalhe, Q_DescricaoIdiomas, proxima(0.2), w, 0.2, s.regiaoProduto, "ListaIdiomas");
    {
        auto* d = s.listaIdiomas->AddBand(rbDetail, Inch(0.2));
        auto* n = d->AddDataText("NOME_COLUNA", In(0, 0.02, 1.6, 0.17));
        n->Font = Fonte(8, true);
        d->AddDataText("DESCRICAO_MINISTERIO", In(1.6, 0.02, w - 1.6, 0.17))->Font = Fonte(8);
    }
    s.dadosProduto = Secao(detalhe, Q_Produto, proxima(1.3), w, 1.3, s.listaIdiomas, "DadosProduto");
    {
        auto* d = s.dadosProduto->AddBand(rbDetail, Inch(1.3));
        const double c2 = w / 2;
        // Two columns of label and value.
        const struct {
            const char* rotulo;
            const char* campo;
        } campos[] = {
            {"Código Produto:", "CODIGO_PRODUTO"},
            {"Registro SIF/DIPOA", "REGISTRO_ROTULO"},
            {"Classificação de Peso da Peça:", "CLASSIFICACAO_PESO_PECA"},
            {"Qtde. Peças por Caixa:", "QTDE_PECAS_CAIXA"},
            {"GTIN-13:", "GTIM_13"},
            {"Informações Adicionais:", "INFORMACOES_ADICIONAIS"},
            {"Validade:", "DIAS_VALIDADE"},
            {"Temp. de Conservação:", "TEMPERATURA_CONSERVACAO"},
            {"Tipo de Embalagem Primária:", "TIPO_EMBALAGEM_PRIMARIA"},
            {"Peso Médio por Caixa:", "PESO_MEDIO_CAIXA"},
            {"GTIN-14:", "GTIM_14"},
            {"Contra Marca do Cliente:", "CONTRA_MARCA_CLIENTE"},
        };
        for (size_t k = 0; k < std::size(campos); ++k) {
            // Even entries go to the left half with 2.0 in labels, odd ones to the right half with
            // 1.65 in labels. Entry k sits on row k / 2; for example, entry 3 is on the right at
            // 0.05 + 0.2 = 0.25 in.
            const double left = k % 2 ? c2 : 0, rotulo = k % 2 ? 1.65 : 2.0;
            Campo(d, campos[k].rotulo, campos[k].campo, left, 0.05 + 0.2 * double(k / 2), rotulo, c2 - rotulo);
        }
    }

    // b. Standards, one list below the other across the page: a name or a
    // reference longer than its column wraps within it, never cut.
    s.padroes = Secao(detalhe, nullptr, proxima(0.95), w, 0.95, s.dadosProduto, "RegiaoPadroes");
    {
        auto* d = s.padroes->AddBand(rbDetail, Inch(0.95));
        // The reference column begins at 60% of the page width. The description memo stops 0.1 in
        // short of it.
        const double referencia = w * 0.6;
        TSubReport* anterior = nullptr;
        auto lista = [&](db::TDataSet* dados, const char* titulo, double top, const char* nome) {
            auto* sub = d->AddSubReport(In(0, top, w, 0.4), nome);
            sub->DataSet = dados;
            // The microbiological list follows the quality list. The first list has no predecessor
            // and stays at its own top.
            sub->ShiftRelativeTo = anterior;
            auto* t = sub->AddBand(rbTitle, Inch(0.42));
            Titulo(t, titulo, 0, w);
            t->AddLabel("DESCRIÇÃO", In(0, 0.22, 1.5, 0.17))->Font = Fonte(8, true);
            t->AddLabel("REFERÊNCIA", In(referencia, 0.22, 1.5, 0.17))->Font = Fonte(8, true);
            auto* linha = sub->AddBand(rbDetail, Inch(0.18));
            for (const auto& [campo, left, largura] : {std::tuple{"DESCRICAO", 0.0, referencia - 0.1},
                                                       std::tuple{"REFERENCIA", referencia, w - referencia}}) {
                auto* texto = linha->AddMemo("", In(left, 0, largura, 0.17));
                texto->DataField = campo;
                texto->Font = Fonte(8);
            }
            anterior = sub;
        };
        lista(Q_PadraoQualidade, "CARACTERÍSTICAS DA QUALIDADE", 0.05, "ListaQualidade");
        lista(Q_PadraoMicrobiologico, "PADRÃO MICROBIOLÓGICO", 0.5, "ListaMicrobiologico");
    }

    // c. Nutrition, folded into two column pairs.
    s.nutricao = Secao(detalhe, Q_InformacaoNutricional, proxima(0.6), w, 0.6, s.padroes, "Nutricao");
    {
        auto* t = s.nutricao->AddBand(rbTitle, Inch(0.45));
        Titulo(t, "INFORMAÇÃO NUTRICIONAL - PORÇÃO DE 100G (1/2 PRATO FUNDO)", 0.05, w);
        const double metade = w / 2;
        for (double x : {0.0, metade}) {
            t->AddLabel("Quantidade por porção", In(x + 1.55, 0.27, 1.4, 0.17))->Font = Fonte(8, true);
            t->AddLabel("%VD**", In(x + 3.15, 0.27, 0.6, 0.17))->Font = Fonte(8, true);
        }
        auto* d = s.nutricao->AddBand(rbDetail, Inch(0.18));
        // k = 1 fills the left column pair and k = 2 the right one, from the _1 and _2 columns of
        // kSqlNutricao.
        for (int k : {1, 2}) {
            const double x = k == 1 ? 0 : metade;
            const String n = rtl::IntToStr(k);
            auto* desc = d->AddDataText("DESCRICAO_" + n, In(x, 0, 1.5, 0.17));
            desc->Font = Fonte(8);
            desc->AutoSize = false;
            d->AddDataText("QUANTIDADE_" + n, In(x + 1.55, 0, 1.5, 0.17))->Font = Fonte(8);
            d->AddDataText("PERCENTUAL_DIARIO_" + n, In(x + 3.15, 0, 0.6, 0.17))->Font = Fonte(8);
        }
        auto* sumario = s.nutricao->AddBand(rbSummary, Inch(0.45));
        auto* nota = sumario->AddMemo(
            "** Valores Diários com base em uma dieta de 2.000 kcal ou 8.400 kJ. Seus valores diários podem ser maiores "
            "ou menores dependendo de suas necessidades energéticas.",
            In(0, 0.03, w, 0.2));
        nota->Font = Fonte(7);
        sumario->AddLabel("** Não estabelecidos", In(0, 0.27, w, 0.15))->Font = Fonte(7);
    }

    // d. to f. The text boxes with what follows them.
    auto bloco = [&](const char* titulo, const char* campo, const char* tituloFotos, db::TDataSet* fotos,
                     db::TDataSet* materiais, TReportItem* segue, const char* nome, TSubReport** listaMateriais) {
        // Each block reserves 1.0 in of the detail band. Its items are placed again for every row
        // in BeforePrint.
        auto* sub = Secao(detalhe, Q_Produto, proxima(1.0), w, 1.0, segue, nome);
        auto* d = sub->AddBand(rbDetail, Inch(1.0));
        Titulo(d, titulo, 0.02, w);
        TCaixaTexto caixa = CaixaTexto(d, campo, w);
        TSubReport* lista = materiais ? Materiais(d, materiais, w, (String(nome) + "Materiais").c_str()) : nullptr;
        TSubReport* imagens = Fotos(d, fotos, tituloFotos, w, (String(nome) + "Fotos").c_str());
        if (listaMateriais) *listaMateriais = lista;
        // The controls are captured by value so the handler can reach them after bloco returns.
        d->BeforePrint = [this, caixa, lista, imagens](TReportBand* banda, bool&) {
            const String texto = Q_Produto->FieldByName(caixa.texto->DataField)->AsString();
            // The materials list counts only when it is visible, open and has rows. Otherwise the
            // pictures follow the text box directly.
            const bool comLista = lista && lista->Visible && lista->DataSet->Active() && !lista->DataSet->IsEmpty();
            TReportItem* seguinte = comLista ? static_cast<TReportItem*>(lista) : imagens;
            const bool vazio = rtl::Trim(texto).empty();
            caixa.texto->Visible = caixa.moldura->Visible = !vazio;
            // With no text, the frame and the memo hide, and the next item takes the frame's top.
            if (vazio) {
                seguinte->Top = caixa.moldura->Top;
            } else {
                caixa.texto->Height = AlturaTexto(*caixa.texto, texto);
                // The frame is 0.0937 in taller than the memo, and the next item starts 0.15 in
                // below the frame.
                caixa.moldura->Height = caixa.texto->Height + Inch(0.0937);
                seguinte->Top = caixa.moldura->Top + caixa.moldura->Height + Inch(0.15);
            }
            if (comLista) {
                // With a list, the pictures follow it, 0.1 in below its bottom. Without one, they
                // keep the top set above.
                imagens->ShiftRelativeTo = lista;
                imagens->Top = lista->Bottom() + Inch(0.1);
            } else {
                imagens->ShiftRelativeTo = nullptr;
            }
            AjustaAltura(banda);
        };
        return sub;
    };
    // Only the packaging blocks get a materials list. Their lists reach TSecoes through the last
    // argument, and PreparaRelatorio shows or hides them.
    s.caracteristicas = bloco("CARACTERÍSTICAS PRODUTO", "CARACTERISTICA_PRODUTO", "FOTOS", Q_ImagensProduto, nullptr,
                              s.nutricao, "Caracteristicas", nullptr);
    s.embalagemPrimaria = bloco("EMBALAGEM PRIMÁRIA", "DESCRITIVO_EMBALAGEM_PRIMARIA", "FOTOS",
                                Q_ImagensEmbalagemPrimaria, Q_EmbalagemPrimaria, s.caracteristicas,
                                "EmbalagemPrimaria", &s.materiaisPrimaria);
    s.embalagemSecundaria = bloco("EMBALAGEM SECUNDÁRIA", "DESCRITIVO_EMB_SECUNDARIA", "FOTO",
                                  Q_ImagensEmbalagemSecundaria, Q_EmbalagemSecundaria, s.embalagemPrimaria,
                                  "EmbalagemSecundaria", &s.materiaisSecundaria);

    // g. Revisions.
    s.revisao = Secao(detalhe, Q_Revisao, proxima(0.6), w, 0.6, s.embalagemSecundaria, "Revisao");
    {
        auto* t = s.revisao->AddBand(rbTitle, Inch(0.42));
        Titulo(t, "REVISÃO", 0.02, w);
        t->AddLabel("REVISÃO", In(0.05, 0.24, 0.8, 0.17))->Font = Fonte(8, true);
        t->AddLabel("DESCRIÇÃO", In(1.0, 0.24, 2, 0.17))->Font = Fonte(8, true);
        auto* d = s.revisao->AddBand(rbDetail, Inch(0.25));
        d->AddDataText("NUMERO_REVISAO", In(0.05, 0.03, 0.8, 0.17))->Font = Fonte(8);
        auto* texto = d->AddMemo("", In(1.0, 0.03, w - 1.05, kLinhaTexto));
        texto->DataField = "DESCRITIVO";
        texto->Font = Fonte(8);
        std::vector<TReportShape*> verticais;
        // Three vertical rules at the left edge, before the description and at the right edge
        // frame each revision row.
        for (double x : {0.0, 0.95, w}) {
            auto* v = d->AddShape(In(x - 0.01, 0, 0.02, 0.25));
            v->Shape = stVertLine;
            verticais.push_back(v);
        }
        auto* base = d->AddShape(In(0, 0.22, w, 0.02));
        base->Shape = stHorLine;
        // The rules grow with the measured text, 0.06 in past it. The base line is moved so its
        // bottom lands 0.05 in below the text.
        d->BeforePrint = [this, texto, verticais, base](TReportBand*, bool&) {
            const String descritivo = Q_Revisao->FieldByName("DESCRITIVO")->AsString();
            texto->Height = AlturaTexto(*texto, descritivo);
            for (TReportShape* v : verticais) v->Height = texto->Height + Inch(0.06);
            base->Top = texto->Top + texto->Height + Inch(0.05) - base->Height;
        };
    }
    // The detail band's height is the sum of all section slots, 7.05 in.
    detalhe->Height = Inch(top);

    usuarioRelatorio_ = RodapePagina(r, w, "ppFooterBand1", "ppLabelUsuario");
}

void TF_RFichaTecnica::MontaRelatorioFiscal() {
    TReport& r = *ppReportFiscal;
    r.ReportTitle = "Produtos - Fiscal";
    r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = Mm(6.35);
    // The fiscal query selects by product key, so this report prints one detail band for the
    // chosen product.
    r.DataSet = Q_ProdutoFiscal;
    const double w = r.BandWidth() / 72.0;
    r.BeforePrint = [this](TReport*) {
        usuarioFiscal_->Caption = "Usuário: " + framework::RetornaUsuario();
        CarregaLogotipo(logoFiscal_, logoFiscalCarregado_);
    };
    auto* titulo = r.AddBand(rbTitle, Inch(0.9), "ppTitleBand1");
    logoFiscal_ = titulo->AddImage(In(0, 0, 1.6, 0.8), "ppImageLogoFiscal");
    logoFiscal_->Stretch = true;
    titulo->AddLabel("Produtos - Fiscal", In(2.5, 0.25, 3, 0.3))->Font = Fonte(14, true);

    auto* d = r.AddBand(rbDetail, Inch(5.2), "ppDetailBand2");
    // The pending-changes list is reopened for each fiscal row before the band prints.
    d->BeforePrint = [this](TReportBand*, bool&) {
        Reabre(Q_ProdutoFiscalLog, {{"SEQUENCIAL_PRODUTO", Q_ProdutoFiscal->FieldByName("SEQUENCIAL_PRODUTO")->AsVariant()}});
    };
    auto campo = [&](const char* rotulo, const char* nome, double left, double top, double larguraRotulo,
                     const char* formato = "") {
        d->AddLabel(rotulo, In(left, top, larguraRotulo, 0.17))->Font = Fonte(8, true);
        auto* t = d->AddDataText(nome, In(left + larguraRotulo, top, 3, 0.17));
        t->Font = Fonte(8);
        t->DisplayFormat = formato;
    };
    // A check box tied to the field NOME and the value VALOR, with its label 0.18 in to the right.
    // The three freight boxes share TIPO_FRETE with the values C, S and F.
    auto marca = [&](const char* rotulo, const char* nome, const char* valor, double left, double top) {
        d->AddCheckBox(nome, valor, In(left, top + 0.02, 0.13, 0.13));
        d->AddLabel(rotulo, In(left + 0.18, top, 3, 0.17))->Font = Fonte(8);
    };
    campo("Produto:", "PRODUTO", 0, 0.05, 1.4);
    campo("Classificação Fiscal:", "CLASSIFICACAO_FISCAL", 0, 0.25, 1.4);
    campo("Grupo ICMS:", "GRUPO_ICMS", 0, 0.45, 1.4);
    marca("Destaca IPI Base de Cálculo Imposto", "DESTACA_IPI_BASE_CALCULO_ICMS", "1", 0, 0.7);
    marca("Substituição Tributária PIS/CONFINS", "SUBSTITUICAO_PIS_COFINS", "1", 3.8, 0.7);
    marca("Permite Desconto Diferença ICMS", "DESCONTA_DIFERENCA_ICMS", "1", 0, 0.9);
    marca("Substituição Tributária Retenção", "SUBSTITUICAO_RETENCAO", "1", 3.8, 0.9);
    marca("Papel Imune", "PAPEL_IMUNE", "1", 0, 1.1);
    campo("Número RECOPI:", "NUMERO_RECOPI", 3.8, 1.1, 1.1);
    Titulo(d, "FATURAMENTO", 1.35, w);
    campo("Descrição Faturamento:", "DESCRICAO_FATURAMENTO", 0, 1.6, 1.6);
    campo("Descrição Ministério:", "DESCRICAO_MINISTERIO", 0, 1.8, 1.6);
    d->AddLabel("Tipo de Frete:", In(0, 2.0, 1.6, 0.17))->Font = Fonte(8, true);
    marca("Carne", "TIPO_FRETE", "C", 1.6, 2.0);
    marca("Sebo", "TIPO_FRETE", "S", 2.4, 2.0);
    marca("Farinha", "TIPO_FRETE", "F", 3.2, 2.0);
    campo("NBM:", "NBM", 0, 2.2, 1.6);
    campo("Código INAC:", "CODIGO_INAC", 3.8, 2.2, 1.1);
    campo("HAM:", "HAM", 0, 2.4, 1.6);
    campo("Crédito Presumido:", "CREDITO_PRESUMIDO", 3.8, 2.4, 1.1, "#,0.00;-#,0.00");
    marca("Comestível", "COMESTIVEL", "1", 0, 2.6);
    marca("Utiliza Pagamento de Imposto à Vista", "UTILIZA_PAGAMENTO_ICMS", "1", 1.6, 2.6);
    marca("Principal", "PRINCIPAL", "1", 4.8, 2.6);
    Titulo(d, "EFD", 2.85, w);
    campo("Tipo:", "TIPO_EFD", 0, 3.1, 1.6);
    campo("Gênero", "GENERO_EFD", 0, 3.3, 1.6);
    campo("Classificação:", "CLASSIFICACAO_EFD", 0, 3.5, 1.6);
    campo("Código EX:", "CODIGO_EX_IPI", 0, 3.7, 1.6);
    campo("Código do Serviço:", "CODIGO_LST", 3.8, 3.7, 1.2);
    campo("Alíquota ICMS:", "ALIQUOTA_ICMS_INTERNO", 0, 3.9, 1.6, "0.00 %");
    Titulo(d, "COMBUSTÍVEL", 4.15, w);
    campo("Código ANP:", "CODIGO_PRODUTO_ANP", 0, 4.4, 1.6);
    campo("Descrição ANP:", "DESCRICAO_PRODUTO_ANP", 0, 4.6, 1.6);
    campo("Percentual de Gás Natural p/ GLP:", "ANP_PERCENTUAL_MIXGN", 0, 4.8, 2.2);

    // Placed at 5.05 in, near the bottom of the 5.2 in detail band, it lists the pending fiscal
    // changes, one row each.
    auto* alteracoes = d->AddSubReport(In(0, 5.05, w, 0.15), "ppSubReportAlteracoes");
    alteracoes->DataSet = Q_ProdutoFiscalLog;
    auto* t = alteracoes->AddBand(rbTitle, Inch(0.42));
    Titulo(t, "ALTERAÇÕES", 0.02, w);
    t->AddLabel("Descrição", In(0, 0.24, 1, 0.17))->Font = Fonte(8, true);
    t->AddLabel("Usuário", In(w - 2.6, 0.24, 1, 0.17))->Font = Fonte(8, true);
    t->AddLabel("Data", In(w - 1.2, 0.24, 1, 0.17))->Font = Fonte(8, true);
    auto* linha = alteracoes->AddBand(rbDetail, Inch(0.2));
    auto* descritivo = linha->AddMemo("", In(0, 0.02, w - 2.7, kLinhaTexto));
    descritivo->DataField = "DESCRITIVO";
    descritivo->Font = Fonte(8);
    linha->AddDataText("USUARIO_ALTERACAO", In(w - 2.6, 0.02, 1.3, 0.17))->Font = Fonte(8);
    auto* data = linha->AddDataText("DATA_ALTERACAO", In(w - 1.2, 0.02, 1.2, 0.17));
    data->Font = Fonte(8);
    data->DisplayFormat = "dd/mm/yyyy hh:nn";
    // The memo takes the measured height of each change's text.
    linha->BeforePrint = [this, descritivo](TReportBand*, bool&) {
        descritivo->Height = AlturaTexto(*descritivo, Q_ProdutoFiscalLog->FieldByName("DESCRITIVO")->AsString());
    };

    // The fiscal report gets its own copy of the footer and keeps its own user label.
    usuarioFiscal_ = RodapePagina(r, w, "ppFooterBand2", "ppLabelUsuarioFiscal");
}

}  // namespace products
