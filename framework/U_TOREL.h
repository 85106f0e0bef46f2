#pragma once
// The shared database, text and form routines of the library. Every routine
// that reads or writes the database makes its own query on "Data_Base",
// runs one exchange on the shared connection (inside whatever transaction
// the caller has open) and frees the query before it returns.
//
// Table, column, key-column, sequence and condition texts are program text
// written by the callers, placed into the statements as they stand; they
// must never carry user input. Values (keys, texts, names) always travel as
// bound parameters.

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"

namespace framework {

using rtl::String;
using rtl::Variant;

// Texts as hexadecimal digits: each 16-bit unit of the text as four digits,
// low byte first ("A" is "4100", "é" is "E900").
String StringParaHex(const String& texto);
// The reverse; an odd trailing digit or byte is ignored, and decoding stops
// at the first pair that is not hexadecimal, keeping what came before.
String HexParaString(const String& hex);

// Upper-case name of the company; "<Todas>" for a code of 0 or less.
String RetornaNomeEmpresa(double codigoEmpresa);
// The current company's logo, owned by the caller; nullptr when there is
// none or it cannot be read.
std::unique_ptr<ui::TPicture> RetornaLogotipoEmpresa();
// The database user of the connection.
String RetornaUsuario();
// One column (or expression) of the row of TABLE whose KEYCOLUMN equals the
// key, with an optional extra condition; Null when there is no row.
Variant RetornaValorCampo(const String& tabela, const String& coluna, const String& colunaChave,
                          const String& condicao, const Variant& chave);
// Several columns of that row as parameters named like the columns, values
// as text; nullptr when there is no row.
std::unique_ptr<db::TParams> RetornaRegistro(const String& tabela, const String& colunas, const String& colunaChave,
                                             const String& condicao, const Variant& chave);
// A column of TOREL.CONFIG_TOREL; Null when the table is empty.
Variant RetornaConfiguracao(const String& coluna);
// The connection's current company (0 when none), as an integer.
Variant RetornaEmpresa();
// The server's date and time.
rtl::TDateTime DataHoraServidor();
// The next value of the sequence. "Sequence X não existe!" when there is no
// such sequence; any other failure goes on with the database's message.
// BANCO names the connection it is drawn on.
double ProximaSequencia(const String& sequencia, const String& banco = "Data_Base");
// Locks the row of TABELA whose COLUNACHAVE equals the key until the unit of
// work in progress ends (RunCommitted; outside one the lock ends with the
// statement): of two stations that check rows hanging on that row before
// they write, the second waits here for the first's work and then finds
// it. Rows that refer to it may still be stored meanwhile: the lock is the
// one an update of its other columns takes, not the key's. False when there
// is no such row.
bool TravaRegistro(const String& tabela, const String& colunaChave, const Variant& chave);
// The same for a value that no row need hold yet (a code that must stay
// unique): a lock of the transaction on the pair NOME, VALOR.
void TravaValor(const String& nome, const String& valor);
// True when an API whose name contains API has a resource of that name and
// a URL (names compared without regard to case).
bool RecursoIntegracaoHabilitado(const String& nomeApi, const String& nomeRecurso);
// The host's connection parameters left in TOREL.TOREL_SESSION ("*BDE*"
// rows), as name=value lines in N_VALUE order; the rows are deleted.
void LeParametrosSessao(String& linhas);

// The selection work table TOREL.CLAUSULA_IN.
void LimpaClausulaIn(int chave);
// Numbers (every integer kind keys come in, and floating kinds) go to
// NUMERO, dates to DATA, texts to CARACTER; any other kind raises
// "Tipo de dado inválido!" before anything is written.
void InsereClausulaIn(int chave, const Variant& valor);
// Many rows under CHAVE, each a number (NUMERO) with its text (CARACTER; an
// empty text leaves it null), in order, in one statement of two bound
// values whatever the count: a statement a row would cost a round trip
// each, and a VALUES list of thousands grows past the values a statement
// may bind.
void InsereLinhasClausulaIn(int chave, const std::vector<std::pair<double, String>>& linhas);

// Every occurrence of OLD, left to right without overlap, by NEW.
String SubstituiTexto(const String& texto, const String& antigo, const String& novo);
// The same in each line of the query's statement.
void SubstituiTextoLista(db::TQuery& query, const String& antigo, const String& novo);
// The lines trimmed and joined by one blank (an empty line adds one more).
String JuntaLinhas(const String& texto);
Variant IIf(const Variant& condicao, const Variant& verdadeiro, const Variant& falso);
// A new query on "data_base" with the statement, opened; the caller owns it.
db::TQuery* AbreConsulta(db::TQuery*& query, const String& sql);

// The hour-glass cursor while it lives, the previous cursor afterwards
// (also when the work in between fails).
struct TAmpulheta {
    TAmpulheta();
    ~TAmpulheta();
    TAmpulheta(const TAmpulheta&) = delete;
    TAmpulheta& operator=(const TAmpulheta&) = delete;
    ui::TCursor anterior;
};

// True when the current record has a change the user made: a changed blob,
// in edit state a field whose text differs from its old text, in insert
// state a field that is not null.
bool RegistroAlterado(db::TDataSet* dataSet);

// Lays the bar's controls out from the left in Tag order (0, 1, ...): the
// first visible control of each Tag takes the next place. Controls of a Tag
// outside that range, of a repeated Tag, or hidden, stay where they are.
void OrdenaBotoesBarra(ui::TToolBar* barra);
// Brings the control into view and focuses it: from its outermost parent
// (below the form) inwards, each tab sheet becomes its page control's
// active page and each member that can take the focus takes it.
void FocaControle(ui::TControl* controle);
// A menu item NOME of MENU (owned by DONO) that clicks the control BOTAO
// gives at the time of the click, only while that control is enabled: the
// item never does what its button may not.
ui::TMenuItem* ItemMenuBotao(rtl::TComponent* dono, ui::TPopupMenu* menu, const char* nome, const char* caption,
                             ui::TShortCut atalho, std::function<ui::TControl*()> botao);
// A check's refusal: the message (OK), the focus brought to FOCO where it
// can take it, and the silent abort. Inside a unit run by AdiaRecusas the
// refusal is thrown instead and told when that unit has been undone: no
// lock or transaction of it makes other stations wait while the user reads.
[[noreturn]] void Recusa(const rtl::String& texto, ui::TControl* foco = nullptr, ui::TMsgDlgType tipo = ui::mtError);
// A refusal on its way out of a unit of work, to be told after it.
class ERecusa : public rtl::EAbort {
public:
    ERecusa(const rtl::String& texto, ui::TControl* foco, ui::TMsgDlgType tipo)
        : rtl::EAbort(texto), Foco(foco), Tipo(tipo) {}
    const char* ClassName() const override { return "ERecusa"; }
    ui::TControl* Foco;
    ui::TMsgDlgType Tipo;
};
// Runs UNIDADE, which undoes its work (and releases its locks) when it
// throws; a Recusa inside it is told once it has ended so, by the
// outermost such run.
void AdiaRecusas(const std::function<void()>& unidade);
// The first data-aware edit, memo, lookup combo box or spin edit inside the
// container (depth first, in child order) bound to the field of that name
// (compared with case); nullptr when none.
ui::TControl* LocalizaControleCampo(ui::TControl* container, const String& campo);
// The first label inside the container whose focus control is the control.
ui::TControl* LocalizaRotulo(ui::TWinControl* container, ui::TControl* controle);
// The required-field check of a save: the first of the named fields that is
// null or empty is focused through its tab sheets and reported by its
// label's caption (the field name when it has no control or label) in an
// error dialog, then the silent abort ends the save. A name that is no field
// of the dataset raises the dataset's own error.
void ValidaCamposObrigatorios(db::TDataSet* dataSet, const std::vector<String>& campos, ui::TWinControl* container);

}  // namespace framework
