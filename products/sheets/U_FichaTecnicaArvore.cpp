/*
 * Builds the item tree of a technical sheet. The SQL texts read a sheet's items as a parent-child
 * hierarchy. create_menu turns those rows into tree nodes, each holding a TOption read from its
 * row, and then GeraSubComponentes opens each component's own sheet and hangs its items under the
 * component node, depth first, stopping where a sheet would repeat on its own path. Each node's
 * text packs seven ';'-separated columns that PreparaArvoreItens sets the tree to split, and its
 * picture is one of three 16×16 images drawn from character grids.
 */
#include "products/sheets/U_FichaTecnicaArvore.h"

#include <unordered_map>
#include <optional>

#include "platform/report/picture.h"
#include "platform/rtl/formats.h"

namespace products {

using ui::TTreeNode;

namespace {

// The items of one sheet with their descriptions and basis texts; the
// basis texts take the factor and unit of the sheet the item belongs to.
String SqlItens(const String& nivel, const String& filtro, const String& depois) {
    // NIVEL is the first selected column. FILTRO goes inside the subquery and DEPOIS after it, so
    // a hierarchy clause there walks the joined rows. The joins are outer, so an item without a
    // component sheet, material, colour or process still appears, with those columns null.
    // DESCRICAO_ITEM takes the component sheet's description for type 'C', the material name for
    // 'M', and the item's own description otherwise.
    return "SELECT /*PRG#7207*/ " + nivel + ", X.*\n"
           "  FROM (SELECT FI.*,\n"
           "               decode(fi.tipo, 'C', f.descricao, 'M', m.nome, fi.descricao) descricao_item,\n"
           "               decode(fi.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,\n"
           "               F.DESCRICAO DESCRICAO_FICHA_COMPONENTE,\n"
           "               M.NOME DESCRICAO_MATERIAL,\n"
           "               C.DESCRICAO DESCRICAO_COR,\n"
           "               P.DESCRICAO DESCRICAO_PROCESSO,\n"
           "               NVL(FI.CODIGO_UNIDADE_MEDIDA, '?') DESC_UNIDADE_MEDIDA,\n"
           "               NVL(F1.CODIGO_UNIDADE_MEDIDA, '?') DESC_UNIDADE_MEDIDA_FICHA_TEC,\n"
           "               F1.FATOR,\n"
           "               nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', f1.fator||' '||f1.codigo_unidade_medida),'?') "
           "desc_consumo_previsto,\n"
           "               nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', f1.fator||' '||f1.codigo_unidade_medida),'?') "
           "desc_consumo_real\n"
           "          FROM TOREL_PCP.FICHA_TECNICA_ITEM FI, TOREL_PCP.FICHA_TECNICA F, TOREL_PCP.FICHA_TECNICA F1,\n"
           "               TOREL_MAT.MATERIAL M, TOREL_PCP.COR C, TOREL_PCP.PROCESSO P\n"
           "         WHERE F.ID_FICHA_TECNICA(+) = FI.ID_FICHA_TECNICA_COMPONENTE\n"
           "           AND F1.ID_FICHA_TECNICA(+) = FI.ID_FICHA_TECNICA\n"
           "           AND M.CODIGO_MATERIAL(+) = FI.CODIGO_MATERIAL\n"
           "           AND C.ID_COR(+) = FI.ID_COR\n"
           "           AND P.ID_PROCESSO(+) = FI.ID_PROCESSO\n"
           "           AND " + filtro + ") X\n" + depois;
}

// Roots are the items with no parent, and each row links to the items that name it as parent.
// Oracle gives LEVEL 1 to a root and 2 to its children, and it applies a WHERE written before this
// clause after the walk.
const char* const kHierarquia =
    " START WITH id_ficha_tecnica_item_pai IS NULL\n"
    " CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai\n";

// Whether SHEET is the sheet of NODE or of a node above it.
bool NoCaminho(TTreeNode* node, double sheet) {
    // The node itself is checked first, then each ancestor up to the root. A node without data is
    // passed over, and a null node gives false.
    for (; node; node = node->Parent())
        if (const TOption* o = OpcaoDo(node); o && o->IdFichaTecnica == sheet) return true;
    return false;
}

// The pictures, a character a pixel; '.' is transparent.
const char* const kComponente[16] = {
    "................", ".......##.......", ".....##cc##.....", "...##cccccc##...",
    ".##cccccccccc##.", ".#ccccccccccccD.", ".#BBccccccccDDD.", ".#BBBBccccDDDDD.",
    ".#BBBBBB#DDDDDD.", ".#BBBBBB#DDDDDD.", ".#BBBBBB#DDDDDD.", ".#BBBBBB#DDDDDD.",
    ".##BBBBB#DDDDD#.", "...##BBB#DDD##..", ".....##B#D##....", ".......###......",
};
const char* const kGrupo[16] = {
    "................", "................", ".oooooo.........", ".ollllllo.......",
    ".oyyyyyyyooooooo", ".oyyyyyyyyyyyyyo", ".olllllllllllllo", ".oyyyyyyyyyyyyyo",
    ".oyyyyyyyyyyyyyo", ".oyyyyyyyyyyyyyo", ".oyyyyyyyyyyyyyo", ".oyyyyyyyyyyyyyo",
    ".oyyyyyyyyyyyyyo", ".ooooooooooooooo", "................", "................",
};
const char* const kMaterial[16] = {
    "................", "......ssss......", "....ssggggss....", "...sggwgggggs...",
    "..sgwwgggggggs..", "..sgwggggggggs..", ".sgggggggggggGs.", ".sgggggggggggGs.",
    ".sgggggggggggGs.", ".sggggggggggGGs.", "..sgggggggGGGs..", "..sgggggGGGGGs..",
    "...sggGGGGGGs...", "....ssGGGGss....", "......ssss......", "................",
};

// Any character not listed here gives 0, the same as '.'.
uint32_t Cor(char c) {
    switch (c) {
        case '#': return 0xFF1F3A6E;  // the box: outline, top, left and right faces
        case 'c': return 0xFF9CC3F0;
        case 'B': return 0xFF3D78C8;
        case 'D': return 0xFF2A589C;
        case 'o': return 0xFF8A6A16;  // the folder: outline, face, fold
        case 'y': return 0xFFF2C94C;
        case 'l': return 0xFFFAE396;
        case 's': return 0xFF2E6B2E;  // the ball: outline, body, shade, gleam
        case 'g': return 0xFF5CB85C;
        case 'G': return 0xFF3C8C3C;
        case 'w': return 0xFFC8F0C8;
        default: return 0;
    }
}

// The rows are read top to bottom and each row's characters left to right, so PngOfPixels gets 256
// pixels row by row. Each row needs at least 16 characters.
String Figura(const char* const (&linhas)[16]) {
    std::vector<uint32_t> pontos;
    for (const char* linha : linhas)
        for (int x = 0; x < 16; ++x) pontos.push_back(Cor(linha[x]));
    return report::PngOfPixels(16, 16, pontos);
}

// The fields an item row is read from, found once for a walk over its rows.
class CamposItem {
public:
    // Every FieldByName runs here, so the dataset must be open and must have all thirteen columns.
    // levelColumn is "LEVEL" for a sheet's own rows and "LEVEL#2" for a component's rows.
    CamposItem(db::TDataSet* itens, const String& levelColumn)
        : id_(itens->FieldByName("ID_FICHA_TECNICA_ITEM")),
          level_(itens->FieldByName(levelColumn)),
          descricao_(itens->FieldByName("DESCRICAO_ITEM")),
          componente_(itens->FieldByName("ID_FICHA_TECNICA_COMPONENTE")),
          tipo_(itens->FieldByName("TIPO")),
          ficha_(itens->FieldByName("ID_FICHA_TECNICA")),
          quantidade_(itens->FieldByName("QUANTIDADE")),
          unidade_(itens->FieldByName("CODIGO_UNIDADE_MEDIDA")),
          previsto_(itens->FieldByName("DESC_CONSUMO_PREVISTO")),
          real_(itens->FieldByName("CONSUMO_REAL")),
          descReal_(itens->FieldByName("DESC_CONSUMO_REAL")),
          cor_(itens->FieldByName("DESCRICAO_COR")),
          pai_(itens->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")) {}

    // Reads the dataset's current row. Both units come from the item's own CODIGO_UNIDADE_MEDIDA.
    // The parent id is not copied; Pai reads it.
    TOption Opcao() const {
        TOption o;
        o.IdFichaTecnicaItem = id_->AsFloat();
        o.level = level_->AsFloat();
        o.descricao = descricao_->AsString();
        o.IdFichaTecnicaComponente = componente_->AsFloat();
        o.Tipo = tipo_->AsString();
        o.IdFichaTecnica = ficha_->AsFloat();
        o.Quantidade = quantidade_->AsFloat();
        o.Und_Previsto = o.Und_Real = unidade_->AsString();
        o.desc_consumo_previsto = previsto_->AsString();
        o.ConsumoReal = real_->AsFloat();
        o.desc_consumo_real = descReal_->AsString();
        o.Cor = cor_->AsString();
        return o;
    }
    // create_menu takes 0 here as a top-level item.
    double Pai() const { return pai_->AsFloat(); }

private:
    db::TField *id_, *level_, *descricao_, *componente_, *tipo_, *ficha_, *quantidade_, *unidade_, *previsto_, *real_,
        *descReal_, *cor_, *pai_;
};

// The node made for each item, by the item's id.
using NosPorItem = std::unordered_map<double, TTreeNode*>;

}  // namespace

TOption* OpcaoDo(TTreeNode* node) { return node ? node->DataAs<TOption>() : nullptr; }

// Ordering by LEVEL puts every level-1 row before any level-2 row, and so on, so each row's parent
// comes before it, as create_menu needs. Within a level, rows go by type and then by sequence.
String SqlItensFicha() {
    return SqlItens("LEVEL", "FI.ID_FICHA_TECNICA = :ID_FICHA_TECNICA",
                    kHierarquia + String(" ORDER BY LEVEL, tipo, sequencia"));
}

// Each level is shifted by the component node's level, so the nested items continue its depth: a
// component at level 2 gives its sheet's roots level 3.
String SqlItensComponente() {
    return SqlItens("(LEVEL + :PARAMETRO_LEVEL) \"LEVEL#2\"", "FI.ID_FICHA_TECNICA = :ID_FICHA_TECNICA",
                    kHierarquia + String(" ORDER BY LEVEL, tipo"));
}

// Only the rows of the item's own sheet are walked.
String SqlLocalizaEstrutura() {
    // Gives the row of item :ID_FICHA_TECNICA_ITEM with its depth in its sheet's tree as LEVEL,
    // because the outer WHERE filters rows that have already been walked.
    return SqlItens("LEVEL",
                    "FI.ID_FICHA_TECNICA = (SELECT S.ID_FICHA_TECNICA FROM TOREL_PCP.FICHA_TECNICA_ITEM S\n"
                    "                            WHERE S.ID_FICHA_TECNICA_ITEM = :ID_ITEM)",
                    " WHERE X.ID_FICHA_TECNICA_ITEM = :ID_FICHA_TECNICA_ITEM\n" + String(kHierarquia) +
                        " ORDER BY LEVEL");
}

ui::TImageList* CriaImagensItens(rtl::TComponent* dono, const String& nome) {
    auto* imagens = new ui::TImageList(dono);
    imagens->SetName(nome);
    // In the order of ImagemTipo.
    for (const auto* figura : {&kComponente, &kGrupo, &kMaterial}) imagens->Add(Figura(*figura));
    return imagens;
}

void PreparaArvoreItens(ui::TTreeList* tree, ui::TImageList* imagens) {
    tree->Images = imagens;
    tree->ReadOnly = true;
    // This must match the ';' that TextoNo puts between its seven columns, one for each entry of
    // Columns. Rows of 16 pixels fit the 16×16 images.
    tree->Separator = ";";
    tree->Indent = 19;
    tree->ItemHeight = 16;
    tree->Columns = {{"Item", 370, ui::taLeftJustify},           {"Consumo Previsto", 90, ui::taRightJustify},
                     {"Und", 50, ui::taLeftJustify},            {"A cada", 65, ui::taLeftJustify},
                     {"Consumo Teórico", 90, ui::taRightJustify}, {"Und", 50, ui::taLeftJustify},
                     {"A cada", 65, ui::taLeftJustify}};
}

String TextoNo(const String& descricao, double quantidade, const String& unidade, const String& descConsumoPrevisto,
               double consumoReal, const String& descConsumoReal) {
    const String previsto = rtl::FormatFloat(";; ", quantidade), teorico = rtl::FormatFloat(";; ", consumoReal);
    // The one unit fills both Und columns.
    const String* const colunas[] = {&descricao, &previsto, &unidade, &descConsumoPrevisto,
                                     &teorico,   &unidade,  &descConsumoReal};
    // Written once into its room: a tree holds thousands of these.
    size_t tamanho = std::size(colunas) - 1;
    // The room is the sum of the column lengths plus six separators. For "Cola", "2", "KG", "1
    // KG", "2", "KG", "1 PC" it is 18 + 6 = 24.
    for (const String* c : colunas) tamanho += c->size();
    String texto;
    texto.reserve(tamanho);
    for (size_t i = 0; i < std::size(colunas); ++i) {
        if (i) texto += ';';
        texto += *colunas[i];
    }
    return texto;
}

String TextoBase(double fator, const String& unidade) {
    String numero = rtl::FloatToStr(fator);
    // zero is the offset past a leading minus. With ',' as the separator, "0,5" becomes ",5" and
    // "-0,25" becomes "-,25"; "0" and "10,5" stay as they are.
    const size_t zero = numero.rfind('-', 0) == 0 ? 1 : 0;
    if (numero.compare(zero, 2, "0" + String(1, rtl::FormatSettings().DecimalSeparator)) == 0) numero.erase(zero, 1);
    return numero + " " + unidade;
}

// The index is the picture's position in CriaImagensItens' list. Any other type gives -1.
int ImagemTipo(const String& tipo) {
    if (tipo == "C") return 0;
    if (tipo == "G") return 1;
    if (tipo == "M") return 2;
    return -1;
}

// Looks every field up again for this one row, while the walks below keep one CamposItem for all
// their rows.
TOption OpcaoDaLinha(db::TDataSet* itens, const String& levelColumn) { return CamposItem(itens, levelColumn).Opcao(); }

void MostraOpcao(TTreeNode* node) {
    // The node must hold a TOption, because it is dereferenced unchecked. Calling this again
    // rebuilds the text and image after the data changes.
    const TOption& o = *OpcaoDo(node);
    node->Text = TextoNo(o.descricao, o.Quantidade, o.Und_Previsto, o.desc_consumo_previsto, o.ConsumoReal,
                         o.desc_consumo_real);
    node->ImageIndex = node->SelectedIndex = ImagemTipo(o.Tipo);
}

TTreeNode* create_node(ui::TTreeList* TargetTreeView, TTreeNode* ParentNode, TOption opcao) {
    TTreeNode* node = TargetTreeView->Items.AddChild(ParentNode, "");
    // The tree's own record keeps no unit of its own.
    opcao.Unidade.clear();
    // The data goes in before MostraOpcao, which reads it back from the node.
    node->Data = std::move(opcao);
    MostraOpcao(node);
    return node;
}

void create_menu(ui::TTreeList* tree, db::TDataSet* itens, db::TQuery* componentes) {
    // Parents come before their children (the rows are in level order);
    // the first node of a key is the one found.
    NosPorItem nos;
    nos.reserve(size_t(itens->RecordCount()));
    // The window's controls show the row the walk ends on, not every row.
    db::WithControlsDisabled(*itens, [&] {
        std::optional<CamposItem> campos;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            // Built at the first row, so an empty result looks up no field.
            if (!campos) campos.emplace(itens, "LEVEL");
            const double pai = campos->Pai();
            const auto achado = nos.find(pai);
            // A row whose parent has no node is skipped, and so are its descendants, since their
            // parents then get no node either. A parent of 0 makes a top-level node.
            if (achado == nos.end() && pai != 0) continue;
            TTreeNode* node = create_node(tree, achado == nos.end() ? nullptr : achado->second, campos->Opcao());
            nos.emplace(OpcaoDo(node)->IdFichaTecnicaItem, node);
        }
    });
    // Expansion runs only once the whole sheet is built, so components that have child items in
    // the sheet are seen by HasChildren.
    GeraSubComponentes(tree, componentes);
}

void GeraSubComponentes(ui::TTreeList* tree, db::TQuery* componentes) {
    // In index order: a component's new nodes come right after it, so its
    // components inside are expanded before the next component of the tree.
    std::vector<TTreeNode*> fila = tree->Items.All();
    // fila grows as expansions are inserted, so its size is read again on each turn.
    for (size_t i = 0; i < fila.size(); ++i) {
        TTreeNode* componente = fila[i];
        const TOption* o = OpcaoDo(componente);
        if (!o || o->Tipo != "C" || componente->HasChildren()) continue;
        // A component with no sheet is not expanded, and neither is one whose sheet is already the
        // sheet of this node or of an ancestor, which stops cycles. For example, if sheet 10 uses
        // sheet 20 and 20 uses 10, the component of 20 expands, but the component of 10 inside it
        // finds 10 on its path and stays a leaf.
        if (o->IdFichaTecnicaComponente == 0 || NoCaminho(componente, o->IdFichaTecnicaComponente)) continue;
        componentes->Close();
        componentes->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(o->IdFichaTecnicaComponente);
        componentes->ParamByName("PARAMETRO_LEVEL")->SetAsFloat(o->level);
        componentes->Open();
        // A parent is looked for among this expansion's nodes only: a sheet
        // used twice must not hang its second copy's items under the first.
        NosPorItem nos;
        std::optional<CamposItem> campos;
        for (componentes->First(); !componentes->Eof(); componentes->Next()) {
            if (!campos) campos.emplace(componentes, "LEVEL#2");
            const auto achado = nos.find(campos->Pai());
            // Rows whose parent is not in this expansion go straight under the component. Unlike
            // create_menu, no row is skipped.
            TTreeNode* node =
                create_node(tree, achado == nos.end() ? componente : achado->second, campos->Opcao());
            nos.emplace(OpcaoDo(node)->IdFichaTecnicaItem, node);
        }
        componentes->Close();
        // The new nodes, in index order, go next in the queue.
        std::vector<TTreeNode*> sob;
        // Every node under the component is new, because it had no children before. The whole tree
        // is scanned once per expansion.
        for (TTreeNode* n : tree->Items.All())
            if (n != componente && componente->Contains(n)) sob.push_back(n);
        // For example, fila [A, B], where A is a component whose sheet has items a1 and a2,
        // becomes [A, a1, a2, B], so a1 and a2 are checked before B.
        fila.insert(fila.begin() + std::ptrdiff_t(i) + 1, sob.begin(), sob.end());
    }
}

}  // namespace products
