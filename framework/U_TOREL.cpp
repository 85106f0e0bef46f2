/*
 * Database helpers, text conversions and form routines shared by the library's windows. Most
 * database routines build a fresh query through Consulta or NovaConsulta, bind their values, run
 * it and let the unique_ptr free it on return. AbreConsulta instead hands its query to the caller.
 * StringParaHex and HexParaString go through the 16-bit unit helpers ParaUtf16 and DeUtf16. Recusa
 * and AdiaRecusas share the counter unidadesAdiando: Recusa either reports at once through Conta
 * or, while an AdiaRecusas run is in progress, throws ERecusa. Procura drives the control searches
 * that ValidaCamposObrigatorios uses to find a field's control and label before it refuses.
 */
#include "framework/U_TOREL.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "platform/db/driver.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"

namespace framework {

namespace {

// A query of its own on the shared connection, freed when it goes.
std::unique_ptr<db::TQuery> NovaConsulta(const String& databaseName = "Data_Base") {
    auto q = std::make_unique<db::TQuery>();
    q->DatabaseName = databaseName;
    return q;
}

// Each initializer line becomes one SQL line, in order. The query is built but not opened, so
// callers bind parameters before Open or ExecSQL.
std::unique_ptr<db::TQuery> Consulta(std::initializer_list<String> linhas) {
    auto q = NovaConsulta();
    for (const String& l : linhas) q->SQL.Add(l);
    return q;
}

// The 16-bit units of a UTF-8 text, as the original texts held them.
std::vector<uint16_t> ParaUtf16(const String& texto) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < texto.size();) {
        char32_t c = rtl::utf8::Next(texto, i);
        // Code points above the 16-bit range split into a surrogate pair: for U+1F600, c becomes
        // 0xF600, giving 0xD83D and then 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(uint16_t(0xD800 + (c >> 10)));
            out.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(uint16_t(c));
        }
    }
    return out;
}

String DeUtf16(const std::vector<uint16_t>& unidades) {
    String out;
    for (size_t i = 0; i < unidades.size(); ++i) {
        char32_t c = unidades[i];
        // A high half joins its following low half back into one code point and consumes both
        // units. The i + 1 test keeps a high half at the end from reading past the vector.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < unidades.size() && unidades[i + 1] >= 0xDC00 && unidades[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (unidades[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a lone half of a pair
        rtl::utf8::Append(out, c);
    }
    return out;
}

int DigitoHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // OR-ing 0x20 turns an ASCII capital into its small letter ('A' 0x41 becomes 'a' 0x61), so
    // both cases share one range test. Any other character yields -1.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

}  // namespace

String StringParaHex(const String& texto) {
    static const char* const kDigitos = "0123456789ABCDEF";
    String out;
    for (uint16_t u : ParaUtf16(texto))
        for (int byte : {u & 0xFF, u >> 8}) {
            out += kDigitos[byte >> 4];
            out += kDigitos[byte & 0xF];
        }
    return out;
}

String HexParaString(const String& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int alto = DigitoHex(hex[i]), baixo = DigitoHex(hex[i + 1]);
        // A non-hex pair ends decoding, and the bytes already gathered are still turned into text.
        if (alto < 0 || baixo < 0) break;
        bytes.push_back(uint8_t(alto << 4 | baixo));
    }
    std::vector<uint16_t> unidades;
    // Bytes pair up low first, mirroring StringParaHex, and an odd last byte is dropped. "4100"
    // gives bytes 0x41 and 0x00, unit 0x0041, text "A".
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) unidades.push_back(uint16_t(bytes[i] | bytes[i + 1] << 8));
    return DeUtf16(unidades);
}

String RetornaNomeEmpresa(double codigoEmpresa) {
    // Codes of 0 or less stand for all companies and never reach the database. A code with no row
    // gives an empty text.
    if (codigoEmpresa <= 0) return "<Todas>";
    auto q = Consulta({"select RAZAO_SOCIAL NOME from TOREL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    q->ParamByName("empresa")->SetAsFloat(codigoEmpresa);
    q->Open();
    return q->IsEmpty() ? String() : rtl::AnsiUpperCase(q->FieldByName("NOME")->AsString());
}

std::unique_ptr<ui::TPicture> RetornaLogotipoEmpresa() {
    try {
        // The company comes from the server-side package's current company, so no parameter is
        // bound.
        auto q = Consulta({"SELECT LOGOTIPO FROM TOREL_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = TOREL.PKG_TOREL.GET_EMPRESA"});
        q->Open();
        // A missing row and a null column both count as no logo. Otherwise the column's contents
        // become the picture data as they stand.
        if (q->IsEmpty() || q->Fields(0)->IsNull()) return nullptr;
        auto picture = std::make_unique<ui::TPicture>();
        picture->Data = q->Fields(0)->AsString();
        return picture;
    } catch (const rtl::Exception&) {
        // A listing prints without its logo rather than not at all.
        return nullptr;
    }
}

String RetornaUsuario() {
    auto q = Consulta({"select user \"USER\" from dual"});
    q->Open();
    return q->FieldByName("USER")->AsString();
}

namespace {

// Builds the keyed lookup shared by RetornaValorCampo and RetornaRegistro. The key goes in as
// parameter :1, which each caller binds in its own way.
std::unique_ptr<db::TQuery> ConsultaPorChave(const String& tabela, const String& colunas, const String& colunaChave,
                                             const String& condicao) {
    auto q = Consulta({"SELECT " + colunas + " FROM " + tabela + " WHERE " + colunaChave + " = :1"});
    // The extra condition is wrapped in parentheses so an OR inside it cannot escape the AND with
    // the key test.
    if (!condicao.empty()) q->SQL.Add("AND (" + condicao + ")");
    return q;
}

}  // namespace

Variant RetornaValorCampo(const String& tabela, const String& coluna, const String& colunaChave, const String& condicao,
                          const Variant& chave) {
    auto q = ConsultaPorChave(tabela, coluna, colunaChave, condicao);
    // The key is bound as its text form here, whatever its Variant kind.
    q->ParamByName("1")->SetAsString(rtl::VarToStr(chave));
    q->Open();
    return q->IsEmpty() ? rtl::Null : q->Fields(0)->Value();
}

std::unique_ptr<db::TParams> RetornaRegistro(const String& tabela, const String& colunas, const String& colunaChave,
                                             const String& condicao, const Variant& chave) {
    auto q = ConsultaPorChave(tabela, colunas, colunaChave, condicao);
    // Here the key keeps its Variant kind when it is bound.
    q->ParamByName("1")->SetValue(chave);
    q->Open();
    if (q->IsEmpty()) return nullptr;
    auto params = std::make_unique<db::TParams>();
    // Each result column becomes one parameter, named and typed like the field but filled with the
    // field's text.
    for (db::TField* f : q->FieldList()) {
        db::TParam* p = params->CreateParam(f->DataType(), f->FieldName);
        p->SetValue(Variant(f->AsString()));
    }
    return params;
}

Variant RetornaConfiguracao(const String& coluna) {
    auto q = Consulta({"SELECT " + coluna + " FROM TOREL.CONFIG_TOREL"});
    q->Open();
    // When the table has several rows, only the first is read.
    return q->IsEmpty() ? rtl::Null : q->FieldByName(coluna)->Value();
}

Variant RetornaEmpresa() {
    auto q = Consulta({"select TOREL.PKG_TOREL.Get_Empresa EMPRESA from dual"});
    q->Open();
    return Variant(q->FieldByName("EMPRESA")->AsInteger());
}

rtl::TDateTime DataHoraServidor() {
    auto q = Consulta({"SELECT SYSDATE \"Data\" FROM DUAL"});
    q->Open();
    return q->FieldByName("Data")->AsDateTime();
}

double ProximaSequencia(const String& sequencia, const String& banco) {
    // Surrounding blanks are trimmed because the name is pasted into the statement text rather
    // than bound.
    const String nome = rtl::Trim(sequencia);
    auto q = NovaConsulta(banco);
    q->SQL.SetText("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
    try {
        q->Open();
    } catch (const db::EDBEngineError& e) {
        // Only a sequence that is not there is reported by its name; a lost
        // connection or any other failure keeps the database's own words.
        if (e.Kind == db::ekObjectMissing) throw rtl::Exception("Sequence " + nome + " não existe!");
        // Other database errors are rethrown unchanged, keeping their type for the caller.
        throw;
    }
    return q->FieldByName("SEQUENCIAL")->AsFloat();
}

bool TravaRegistro(const String& tabela, const String& colunaChave, const Variant& chave) {
    // The SELECT itself takes the row lock. An empty result means no row matched and nothing was
    // locked.
    auto q = Consulta({"SELECT " + colunaChave + " FROM " + tabela + " WHERE " + colunaChave + " = :1 FOR NO KEY UPDATE"});
    q->ParamByName("1")->SetValue(chave);
    q->Open();
    return !q->IsEmpty();
}

void TravaValor(const String& nome, const String& valor) {
    // pg_advisory_xact_lock holds its lock until the surrounding transaction ends. hashtext turns
    // the two texts into the integer keys it takes, and the cast only gives the select a column to
    // return.
    auto q = Consulta({"SELECT CAST(pg_advisory_xact_lock(hashtext(:nome), hashtext(:valor)) AS VARCHAR(1)) TRAVA FROM DUAL"});
    q->ParamByName("nome")->SetAsString(nome);
    q->ParamByName("valor")->SetAsString(valor);
    // Open waits here until the lock is granted.
    q->Open();
}

bool RecursoIntegracaoHabilitado(const String& nomeApi, const String& nomeRecurso) {
    // Upper on both sides makes the name tests ignore case. The surrounding % marks match the API
    // name anywhere within ia.nome.
    auto q = Consulta({"select 1", " from torel_mat.integracao_api     ia", " ,    torel_mat.integracao_recurso ir",
                       "where upper(ir.nome_recurso) = upper(:NomeRecurso)",
                       "  and ir.id_integracao_api   = ia.id_integracao_api",
                       "  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')",
                       "  and ia.url                 is not null"});
    q->ParamByName("nomeApi")->SetAsString(nomeApi);
    q->ParamByName("NomeRecurso")->SetAsString(nomeRecurso);
    q->Open();
    return !q->IsEmpty();
}

void LeParametrosSessao(String& linhas) {
    auto q = Consulta({"select * from torel.torel_session where name like '*BDE*%' order by n_value"});
    q->Open();
    rtl::TStringList lista;
    // A row named "*BDE*LANGUAGE" with c_value "2" becomes the line "LANGUAGE=2".
    for (; !q->Eof(); q->Next())
        lista.Add(rtl::StringReplace(q->FieldByName("name")->AsString(), "*BDE*", "", rtl::rfReplaceAll) + "=" +
                  q->FieldByName("c_value")->AsString());
    // Lines joined by line breaks, with no break after the last.
    linhas.clear();
    for (int i = 0; i < lista.Count(); ++i) linhas += (i ? "\r\n" : "") + lista[i];
    q->Close();
    // The rows are deleted only after all of them have been read, reusing the same query object
    // for the DELETE.
    q->SQL.SetText("delete torel.torel_session where name like '*BDE*%'");
    q->ExecSQL();
}

void LimpaClausulaIn(int chave) {
    auto q = Consulta({"DELETE TOREL.CLAUSULA_IN WHERE CHAVE = :Chave"});
    q->ParamByName("Chave")->SetAsInteger(chave);
    q->ExecSQL();
}

void InsereClausulaIn(int chave, const Variant& valor) {
    String coluna;
    // The Variant kind picks the column, and the chosen text completes the column list with its
    // closing parenthesis.
    switch (valor.VarType()) {
        case rtl::varSmallint: case rtl::varInteger: case rtl::varSingle: case rtl::varDouble:
        case rtl::varCurrency: case rtl::varByte:
        // Keys come in every integer kind here; they are numbers too.
        case rtl::varInt64: case rtl::varWord: case rtl::varLongWord: case rtl::varShortInt:
            coluna = "NUMERO ) ";
            break;
        case rtl::varDate:
            coluna = "DATA )";
            break;
        case rtl::varString: case rtl::varUString:
            coluna = "CARACTER ) ";
            break;
        default:
            throw rtl::Exception("Tipo de dado inválido!");
    }
    // For a number the lines join into INSERT INTO TOREL.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES (
    // :CHAVE , :DADOS ).
    auto q = Consulta({"INSERT INTO TOREL.CLAUSULA_IN ( CHAVE , ", coluna, "VALUES ( :CHAVE , :DADOS )"});
    q->ParamByName("CHAVE")->SetAsInteger(chave);
    // The value goes with its own kind, so the database never has to read a
    // number or date back from the text of another locale.
    q->ParamByName("DADOS")->SetValue(valor);
    q->ExecSQL();
}

void InsereLinhasClausulaIn(int chave, const std::vector<std::pair<double, String>>& linhas) {
    if (linhas.empty()) return;
    // Two server arrays, {1,2} and {"a",NULL}: every text quoted, its
    // quotes and backslashes escaped, so that no text can end its element
    // or the array; an empty text is null, as elsewhere.
    String numeros = "{", textos = "{";
    // Example: the rows (1, a"b) and (2.5, empty) give {1,2.5} and {"a\"b",NULL}.
    for (const auto& [numero, texto] : linhas) {
        // A comma goes before every element but the first, in both arrays together. Both arrays
        // therefore keep the same length and pair up by position.
        if (numeros.size() > 1) numeros += ',', textos += ',';
        // A NaN or infinity is refused before the statement is built, so nothing is inserted.
        if (!std::isfinite(numero)) throw rtl::Exception("Número inválido na lista de seleção");
        char buf[32];
        // to_chars writes the shortest text that reads back to the same double: 1 gives "1" and
        // 2.5 gives "2.5".
        numeros.append(buf, std::to_chars(buf, buf + sizeof buf, numero).ptr);
        if (texto.empty()) {
            textos += "NULL";
            continue;
        }
        textos += '"';
        for (char c : texto) {
            if (c == '"' || c == '\\') textos += '\\';
            textos += c;
        }
        textos += '"';
    }
    // One statement whatever the count: two bound values, which the server
    // parses and plans at once, where a VALUES list costs it a moment for
    // each row and binds at most 65,535 values.
    auto q = Consulta({"INSERT /*PRG#7206*/ INTO TOREL.CLAUSULA_IN (CHAVE, NUMERO, CARACTER)",
                       "SELECT :CHAVE, UNNEST(CAST(:NUMEROS AS NUMERIC[])), UNNEST(CAST(:TEXTOS AS VARCHAR[])) FROM DUAL"});
    q->ParamByName("CHAVE")->SetAsInteger(chave);
    q->ParamByName("NUMEROS")->SetAsString(numeros + "}");
    q->ParamByName("TEXTOS")->SetAsString(textos + "}");
    q->ExecSQL();
}

String SubstituiTexto(const String& texto, const String& antigo, const String& novo) {
    return rtl::StringReplace(texto, antigo, novo, rtl::rfReplaceAll);
}

void SubstituiTextoLista(db::TQuery& query, const String& antigo, const String& novo) {
    rtl::TStringList linhas;
    linhas.Assign(query.SQL);
    // Each line is replaced on its own, so an occurrence split across two lines is left as it is.
    for (int i = 0; i < linhas.Count(); ++i) linhas.SetStrings(i, SubstituiTexto(linhas[i], antigo, novo));
    query.SQL.Assign(linhas);
}

String JuntaLinhas(const String& texto) {
    rtl::TStringList linhas;
    linhas.SetText(texto);
    String out;
    // Example: the lines "  a", "" and " b" give "a  b", because the empty line adds its own
    // blank.
    for (const String& l : linhas) out += rtl::Trim(l) + " ";
    return rtl::Trim(out);
}

Variant IIf(const Variant& condicao, const Variant& verdadeiro, const Variant& falso) {
    // The caller has already evaluated both alternatives; only the choice happens here.
    return condicao.AsBoolean() ? verdadeiro : falso;
}

db::TQuery* AbreConsulta(db::TQuery*& query, const String& sql) {
    // Ownership passes to the caller through QUERY. It is set before Open, so after a failing Open
    // the query is still reachable there.
    query = NovaConsulta("data_base").release();
    query->SQL.Clear();
    query->SQL.Add(sql);
    query->Open();
    return query;
}

// The cursor in force is saved before the hour-glass is set, so the destructor can restore it.
TAmpulheta::TAmpulheta() : anterior(ui::Screen->Cursor) { ui::Screen->Cursor = ui::crHourGlass; }

TAmpulheta::~TAmpulheta() { ui::Screen->Cursor = anterior; }

bool RegistroAlterado(db::TDataSet* dataSet) {
    // A null, closed, or empty dataset has nothing changed, unless it is inserting. An insert into
    // an empty dataset is still checked.
    if (!dataSet || !dataSet->Active() || (dataSet->IsEmpty() && dataSet->State() != db::dsInsert)) return false;
    for (db::TField* f : dataSet->FieldList()) {
        bool blob = f->DataType() == db::ftBlob || f->DataType() == db::ftMemo;
        if (blob) {
            // Blobs and memos compare as Variants rather than as text, in every state.
            if (!(f->Value() == f->OldValue())) return true;
        } else if (dataSet->State() == db::dsEdit) {
            if (rtl::VarToStr(f->Value()) != rtl::VarToStr(f->OldValue())) return true;
        } else if (dataSet->State() == db::dsInsert) {
            // In insert state any filled field counts as a change, since a new record has no old
            // value to compare with.
            if (!f->IsNull()) return true;
        }
    }
    return false;
}

void OrdenaBotoesBarra(ui::TToolBar* barra) {
    const int total = barra->ControlCount();
    int esquerda = 0;
    // For each tag value from 0 up to the control count minus one, the inner loop finds the first
    // control with that tag. Example: visible tags 2, 0 and 1 with widths 30, 20 and 10 get Left
    // 30, 0 and 20.
    for (int n = 0; n < total; ++n)
        for (int i = 0; i < total; ++i) {
            ui::TControl* controle = barra->Controls(i);
            if (controle->Tag != n) continue;
            if (controle->Visible()) {
                controle->Left = esquerda;
                esquerda += controle->Width;
            }
            // The break ends the search for this tag even when that control is hidden, so a later
            // control with the same tag is not placed.
            break;
        }
}

ui::TMenuItem* ItemMenuBotao(rtl::TComponent* dono, ui::TPopupMenu* menu, const char* nome, const char* caption,
                             ui::TShortCut atalho, std::function<ui::TControl*()> botao) {
    auto* item = new ui::TMenuItem(dono);
    item->SetName(nome);
    item->Caption = caption;
    item->ShortCut = atalho;
    // The button is fetched at click time, so the item follows whichever control the function
    // returns then. A null or disabled control makes the click do nothing.
    item->OnClick = [botao = std::move(botao)](rtl::TComponent*) {
        ui::TControl* b = botao();
        if (b && b->Enabled()) b->Click();
    };
    menu->Items()->Add(item);
    return item;
}

namespace {
// Units run by AdiaRecusas in progress.
int unidadesAdiando = 0;

[[noreturn]] void Conta(const rtl::String& texto, ui::TControl* foco, ui::TMsgDlgType tipo) {
    // The dialog blocks until the user closes it; only then is the focus moved.
    ui::MessageDlg(texto, tipo, ui::TMsgDlgButtons{ui::mbOK}, 0);
    try {
        if (foco) FocaControle(foco);
    } catch (const rtl::Exception&) {
        // The message stands without the focus: the refusal is still the
        // silent abort, not an error of its own.
    }
    // Abort raises the silent exception that unwinds the caller's save without an error dialog.
    rtl::Abort();
}
}  // namespace

void Recusa(const rtl::String& texto, ui::TControl* foco, ui::TMsgDlgType tipo) {
    // Inside an AdiaRecusas run, the refusal travels as ERecusa with its details instead of
    // showing anything now.
    if (unidadesAdiando > 0) throw ERecusa(texto, foco, tipo);
    Conta(texto, foco, tipo);
}

void AdiaRecusas(const std::function<void()>& unidade) {
    struct TConta {
        TConta() { ++unidadesAdiando; }
        ~TConta() { --unidadesAdiando; }
    };
    try {
        // The counter rises for the run and falls when conta is destroyed during unwinding, before
        // the handler below runs. The handler therefore counts only the enclosing runs.
        TConta conta;
        unidade();
    } catch (const ERecusa& r) {
        // An enclosing run is still in progress, so the refusal goes on outward for the outermost
        // run to report. Exceptions other than ERecusa are not caught here.
        if (unidadesAdiando > 0) throw;
        Conta(r.Message, r.Foco, r.Tipo);
    }
}

void FocaControle(ui::TControl* controle) {
    // The chain below the form, outermost first.
    std::vector<ui::TControl*> cadeia;
    // The control with no parent (the form) is left out, and inserting at the front puts the
    // outermost first. Example: an edit on a panel in a tab sheet of a page control gives page
    // control, tab sheet, panel, edit.
    for (ui::TControl* c = controle; c && c->Parent(); c = c->Parent()) cadeia.insert(cadeia.begin(), c);
    for (ui::TControl* c : cadeia) {
        if (auto* pagina = dynamic_cast<ui::TTabSheet*>(c))
            if (auto* paginas = dynamic_cast<ui::TPageControl*>(pagina->Parent())) paginas->SetActivePage(pagina);
        if (auto* janela = dynamic_cast<ui::TWinControl*>(c); janela && janela->CanFocus()) janela->SetFocus();
    }
}

namespace {

// The first child control, depth first, that the test accepts; a windowed
// child with children of its own is searched before it is tried itself.
ui::TControl* Procura(ui::TControl* container, const std::function<bool(ui::TControl*)>& aceita) {
    auto* janela = dynamic_cast<ui::TWinControl*>(container);
    // A non-windowed container has no children to search, and the container itself is never
    // tested.
    if (!janela) return nullptr;
    for (int i = 0; i < janela->ControlCount(); ++i) {
        ui::TControl* filho = janela->Controls(i);
        if (auto* grupo = dynamic_cast<ui::TWinControl*>(filho); grupo && grupo->ControlCount() > 0)
            if (ui::TControl* achado = Procura(grupo, aceita)) return achado;
        if (aceita(filho)) return filho;
    }
    return nullptr;
}

// The data field of the kinds of control a required field is typed into.
const ui::TFieldBinding* CampoDeEdicao(ui::TControl* controle) {
    if (auto* c = dynamic_cast<ui::TDBEdit*>(controle)) return c;
    if (auto* c = dynamic_cast<ui::TDBMemo*>(controle)) return c;
    if (auto* c = dynamic_cast<ui::TDBLookupComboBox*>(controle)) return c;
    if (auto* c = dynamic_cast<ui::TcxDBSpinEdit*>(controle)) return c;
    return nullptr;
}

}  // namespace

ui::TControl* LocalizaControleCampo(ui::TControl* container, const String& campo) {
    return Procura(container, [&](ui::TControl* c) {
        const ui::TFieldBinding* ligacao = CampoDeEdicao(c);
        // The field name is compared exactly, including case.
        return ligacao && ligacao->DataField() == campo;
    });
}

ui::TControl* LocalizaRotulo(ui::TWinControl* container, ui::TControl* controle) {
    return Procura(container, [&](ui::TControl* c) {
        auto* rotulo = dynamic_cast<ui::TLabel*>(c);
        return rotulo && rotulo->FocusControl() == controle;
    });
}

void ValidaCamposObrigatorios(db::TDataSet* dataSet, const std::vector<String>& campos, ui::TWinControl* container) {
    for (const String& nome : campos) {
        db::TField* campo = dataSet->FieldByName(nome);
        // A non-null field whose text is empty also counts as unfilled.
        if (!campo->IsNull() && !campo->AsString().empty()) continue;
        String rotulo = nome;
        ui::TControl* controle = LocalizaControleCampo(container, nome);
        if (controle)
            if (auto* achado = dynamic_cast<ui::TLabel*>(LocalizaRotulo(controle->Parent(), controle)))
                rotulo = achado->Caption;
        // Recusa does not return, so only the first unfilled field in the list is reported.
        Recusa("Atenção! O Campo " + rotulo + " deve ser preenchido. Por favor verifique!", controle, ui::mtError);
    }
}

}  // namespace framework
