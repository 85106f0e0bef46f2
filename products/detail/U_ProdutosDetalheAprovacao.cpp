#include "products/detail/U_ProdutosDetalheAprovacao.h"

#include "platform/ui/buttons.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "products/detail/I_ProdutosDetalhe.h"

namespace products {

using namespace ui;

namespace {

using P = TPermissaoArea;

// The picture buttons only open a picture: they stay enabled in every mode.
const char* const kAbreImagem[] = {"btnAbrirFotoProduto", "btnAbrirFotoEmbalagemPrimaria",
                                   "btnAbrirFotoEmbalagemSecundaria"};

// The grids whose rows are edited in place, by the research-and-development
// permission: the three picture views, the nutrition grid (a plain grid,
// its own view) and the two standards grids, whose rows are stored when
// posted. The language grid is not among them: its rows store no text, the
// descriptions (Unicode ones too) are written by its own window, so what
// was typed in the grid would be lost.
const char* const kGradesEditaveis[] = {"cxGridDBTableViewFotos", "cxGridDBTableViewEmbalagensFoto",
                                        "cxGridEmbalagemSecundariaDBTV", "cxGridTabelaNutricional",
                                        "cxGridPadraoMicrobiologico", "cxGridCaracteristicasQualidade"};

// The label registration, outside every area, by the same permission.
const char* const kRegistroRotulo[] = {"cxgRegistroRotulo", "DBEdit4"};

// Where each child table's add, change and delete buttons sit.
const struct {
    const char* dataset;
    const char* area;
} kBotoesFilhas[] = {
    {"Q_Descricao", "pnlBotaoIdiomas"},
    {"Q_Composicao_Certificado", "pnlBotaoCertificadoGuiaTransito"},
    {"Q_RegistroRotulo", "Panel19"},
    {"Q_Tabela_Nutricional", "pnlBotaoTabelaNutricional"},
    {"Q_EAN13", "pnlBotaoGTIN"},
    {"Q_Composicao", "Panel2"},
    {"Q_ComposicaoRastreabilidade", "Panel7"},
    {"Q_Grupo_Produto", "pnlBotaoSimilares"},
    {"Q_Similar_Pallet", "pnlBotaoSimilaresPallet"},
    {"Q_Enderecamento", "pnlBotaoEstoque"},
    {"Q_Conversao_Unidade", "pnlBotaoConversaoUnidade"},
    {"Q_Fornecimento", "pnlBotaoCompra"},
};

// A single-line edit that shows its text: it turns read-only rather than
// disabled, so the text stays readable.
TCustomEdit* EditDeLinha(TControl* c) {
    if (auto* e = dynamic_cast<TEdit*>(c)) return e;
    return dynamic_cast<TDBEdit*>(c);
}

bool Habilitavel(const TControl* c) {
    return dynamic_cast<const TCustomEdit*>(c) || dynamic_cast<const TButton*>(c) ||
           dynamic_cast<const TSpeedButton*>(c) || dynamic_cast<const TGroupBox*>(c) ||
           dynamic_cast<const TRadioGroup*>(c) || dynamic_cast<const TCheckBox*>(c) ||
           dynamic_cast<const TDBLookupComboBox*>(c) || dynamic_cast<const TComboBox*>(c);
}

void PermiteEditarGrade(rtl::TComponent* c, bool permite) {
    if (auto* view = dynamic_cast<TcxGridDBTableView*>(c))
        view->OptionsData.Editing = permite;
    else if (auto* grade = dynamic_cast<TDBGrid*>(c))
        grade->ReadOnly = !permite;
    else if (auto* grade = dynamic_cast<TcxGrid*>(c))
        for (int i = 0; i < grade->LevelCount(); ++i) PermiteEditarGrade(grade->Levels(i)->GridView(), permite);
}

// Every grid inside a locked area stops allowing edits. An area the user
// may edit gives back only the grids typed in place (kGradesEditaveis):
// the others show rows that their own windows edit.
void TravaGrades(TWinControl* area) {
    for (int i = 0; i < area->ControlCount(); ++i) {
        TControl* c = area->Controls(i);
        if (dynamic_cast<TDBGrid*>(c) || dynamic_cast<TcxGrid*>(c))
            PermiteEditarGrade(c, false);
        else if (auto* w = dynamic_cast<TWinControl*>(c))
            TravaGrades(w);
    }
}

}  // namespace

const TAreaEdicao kAreasEdicao[] = {
    {"Panel5", P::PesquisaDesenvolvimento},
    {"TabInformacoesBasica", P::PesquisaDesenvolvimento},
    {"Panel15", P::PesquisaDesenvolvimento},
    {"tabTaras", P::PesquisaDesenvolvimento},
    {"tabEmbalagem", P::PesquisaDesenvolvimento},
    {"tabPeso", P::PesquisaDesenvolvimento},
    {"tabEtiquetas", P::PesquisaDesenvolvimento},
    {"tabEstocagem", P::PesquisaDesenvolvimento},
    {"tabRend", P::PesquisaDesenvolvimento},
    {"tabInsumos", P::PesquisaDesenvolvimento},
    {"pnlBotaoIdiomas", P::PesquisaDesenvolvimento},
    {"pnlBotaoMicrobiologio", P::PesquisaDesenvolvimento},
    {"pnlBotaoQualidade", P::PesquisaDesenvolvimento},
    {"pnlBotaoTabelaNutricional", P::PesquisaDesenvolvimento},
    {"GroupBox1", P::PesquisaDesenvolvimento},
    {"pnlBotaoProduto", P::PesquisaDesenvolvimento},
    {"pnlBotaoEmbalagemPrimaria", P::PesquisaDesenvolvimento},
    {"pnlBotaoEmbalagemSecundaria", P::PesquisaDesenvolvimento},
    {"GroupBox5", P::PesquisaDesenvolvimento},
    {"GroupBox6", P::PesquisaDesenvolvimento},
    {"GroupBox12", P::PesquisaDesenvolvimento},
    {"GroupBox13", P::PesquisaDesenvolvimento},
    {"Panel11", P::PesquisaDesenvolvimento},
    {"tabExpedicao", P::PesquisaDesenvolvimento},
    // The movement, receiving and shipping rules are product settings like
    // the shipping tab's: without the permission they would escape the lock.
    {"TabMovimentacao", P::PesquisaDesenvolvimento},
    {"Panel2", P::PesquisaDesenvolvimento},
    {"F_Produto_Detalhe_Cortes", P::PesquisaDesenvolvimento},
    {"Panel7", P::PesquisaDesenvolvimento},
    {"Panel28", P::PesquisaDesenvolvimento},
    {"pnlBotaoGTIN", P::PesquisaDesenvolvimento},
    {"pnlBotaoSimilares", P::PesquisaDesenvolvimento},
    {"pnlBotaoSimilaresPallet", P::PesquisaDesenvolvimento},
    {"Panel19", P::PesquisaDesenvolvimento},
    {"Panel1", P::PesquisaDesenvolvimento},
    {"pnlBotaoEstoque", P::PesquisaDesenvolvimento},
    {"pnlBotaoConversaoUnidade", P::PesquisaDesenvolvimento},
    {"pnlBotaoCompra", P::PesquisaDesenvolvimento},
    {"Panel14", P::Fiscal},
    {"tabFaturamento", P::Fiscal},
    {"tabEFD", P::Fiscal},
    {"pnlBotaoCertificadoGuiaTransito", P::Fiscal},
    {"tabCombustivel", P::Fiscal},
};
const size_t kQuantasAreas = std::size(kAreasEdicao);

namespace {

// The tabs whose own fields and buttons belong to one area.
const struct {
    const char* folha;
    const char* area;
} kFolhasAreas[] = {
    {"TabGeral", "Panel15"},
    {"TabIdiomas", "pnlBotaoIdiomas"},
    {"tabPadraoMicrobiologico", "pnlBotaoMicrobiologio"},
    {"tabCaracteristicasQualidade", "pnlBotaoQualidade"},
    {"TabSheet19", "pnlBotaoTabelaNutricional"},
    {"TabComercial", "Panel11"},
    {"tabComposicao", "Panel2"},
    {"tabGtin", "Panel28"},
    {"tabSimilares", "pnlBotaoSimilares"},
    {"tabFiscal", "Panel14"},
    {"tabCertificado", "pnlBotaoCertificadoGuiaTransito"},
    {"tbsRotulo", "Panel1"},
};

bool EhArea(const String& nome) {
    for (const TAreaEdicao& a : kAreasEdicao)
        if (nome == a.nome) return true;
    return false;
}

// The control is an area or holds one.
bool TemArea(TControl* c) {
    if (EhArea(c->Name())) return true;
    if (auto* w = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < w->ControlCount(); ++i)
            if (TemArea(w->Controls(i))) return true;
    return false;
}

}  // namespace

void habilitaControles(TControl* Container, bool Habilita) {
    auto* pai = dynamic_cast<TWinControl*>(Container);
    if (!pai) return;
    for (int i = 0; i < pai->ControlCount(); ++i) {
        TControl* filho = pai->Controls(i);
        if (auto* w = dynamic_cast<TWinControl*>(filho); w && w->ControlCount() > 0) habilitaControles(w, Habilita);
        if (TCustomEdit* edit = EditDeLinha(filho)) {
            edit->ReadOnly = !Habilita;
            filho->Color = Habilita ? clWindow : clBtnFace;
        } else if (Habilitavel(filho)) {
            filho->SetEnabled(Habilita);
        }
    }
}

String PintaSituacaoAprovacao(TPanel* painel, bool workflow, db::TDataSet* produto) {
    painel->SetVisible(workflow);
    if (!workflow) return "A";
    const String historico = produto->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString();
    const bool bloqueado = produto->FieldByName("ATIVO")->AsString() == "B";
    struct {
        const char* texto;
        TColor fundo, letra;
        const char* situacao;
    } pintura;
    if (ProdutoNovo(produto) || historico == "P" || (bloqueado && historico != "R"))
        pintura = {"Aguardando Aprovação", clYellow, clBlack, "P"};
    else if (historico == "R")
        pintura = {"Reprovado", clRed, clWhite, "R"};
    else
        pintura = {"Aprovado", clGreen, clWhite, "A"};
    painel->Caption = pintura.texto;
    painel->Color = pintura.fundo;
    painel->Font.Color = pintura.letra;
    return pintura.situacao;
}

void AplicaSituacaoAprovacao(IProdutosDetalhe& janela, bool pendente, bool pesquisaDesenvolvimento, bool fiscal) {
    for (const TAreaEdicao& a : kAreasEdicao) {
        const bool permitida = a.permissao == P::PesquisaDesenvolvimento ? pesquisaDesenvolvimento : fiscal;
        auto* area = janela.Componente<TWinControl>(a.nome);
        if (!area) continue;
        habilitaControles(area, !pendente && permitida);
        if (pendente || !permitida) TravaGrades(area);
    }
    const bool edita = !pendente && pesquisaDesenvolvimento;
    for (const char* nome : kGradesEditaveis) PermiteEditarGrade(janela.Janela().FindComponent(nome), edita);
    for (const char* nome : kRegistroRotulo)
        if (auto* c = janela.Componente<TControl>(nome)) c->SetEnabled(edita);
    for (const char* nome : kAbreImagem)
        if (auto* c = janela.Componente<TControl>(nome)) c->SetEnabled(true);
}

bool PermiteEdicaoPD(const IProdutosDetalhe& janela) {
    return janela.PermissaoProdutoPD() && janela.SituacaoAprovacao() != "P";
}

void HabilitaPelaRegra(const IProdutosDetalhe& janela, TControl* controle, bool habilita) {
    controle->SetEnabled(habilita && PermiteEdicaoPD(janela));
}

const char* AreaBotoesFilha(const String& dataset) {
    for (const auto& b : kBotoesFilhas)
        if (dataset == b.dataset) return b.area;
    return nullptr;
}

void ReuneCamposNasAreas(IProdutosDetalhe& janela) {
    for (const auto& fa : kFolhasAreas) {
        auto* folha = janela.Componente<TTabSheet>(fa.folha);
        if (!folha) continue;
        TWinControl* area = janela.PainelBotoes(fa.area, folha);
        std::vector<TControl*> soltos;
        for (int i = 0; i < folha->ControlCount(); ++i) {
            TControl* c = folha->Controls(i);
            const bool fica = c == area || TemArea(c) || dynamic_cast<TPageControl*>(c) ||
                              dynamic_cast<TDBGrid*>(c) || dynamic_cast<TcxGrid*>(c);
            if (!fica) soltos.push_back(c);
        }
        for (TControl* c : soltos) c->SetParent(area);
    }
}

}  // namespace products
