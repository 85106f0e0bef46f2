// Every text the platform layers raise can reach the user (through the
// error window or a message of a window), so each is in the user's
// language. The table lists them, each with when it is raised, and is held
// against the sources: a text raised that the table does not list, or a
// listed text that no longer is raised, fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <cctype>

namespace {

// Only texto takes part in the matching. Quando is printed only when a listed text is raised
// nowhere, to tell where it should come from.
struct TTexto {
    const char* quando;  // when it is raised
    const char* texto;   // the fixed words of the message, as the source writes them
};

// The fixed parts of the messages (a value is joined in where a part ends
// with a blank, a quote or a bracket).
const TTexto kTextos[] = {
    // rtl: conversions, arithmetic, components, lists
    {"a text that is no number", "' não é um número válido"},
    {"a text that is no whole number", "' não é um número inteiro válido"},
    {"a text that is no date", "' não é uma data válida"},
    {"a text that is no date and time", "' não é uma data e hora válida"},
    {"a text that is no time", "' não é uma hora válida"},
    {"a number past what a currency or a double holds", "Número grande demais"},
    {"a currency divided by zero", "Divisão por zero"},
    {"a date that does not exist", "Data inválida"},
    {"a time that does not exist", "Hora inválida"},
    {"a value that cannot take the kind asked for", "Não foi possível converter um valor do tipo ("},
    {"the same, the kind asked for", ") para o tipo ("},
    {"a whole value past its kind", "Estouro aritmético"},
    {"a value of no known kind", "Tipo de valor inválido"},
    {"the silent abort", "Operação cancelada"},
    {"a component name that is no identifier", "' não é um nome de componente válido"},
    {"a component name taken in its owner", "Já existe um componente com o nome "},
    {"the same, its end", " já existe"},
    {"an index past a list", "Índice fora dos limites da lista ("},
    {"a file written with no name", "nenhum nome de arquivo foi informado"},
    // db: datasets, fields, parameters, the driver
    {"a text its field cannot take", "' não é um valor válido para o campo "},
    {"the same, the form the field takes", ". Informe "},
    {"a field, parameter or database named", "Campo '"},
    {"the same, a parameter", "Parâmetro '"},
    {"the same, a database", "Banco de dados '"},
    {"the same, its end", "' não encontrado"},
    {"the same, a key of a screen read without a value", "' sem valor"},
    {"a field without its dataset", "' não pertence a uma tabela aberta"},
    {"a field of a kind other than its column's", "' de tipo diferente: esperado "},
    {"the same, the column's kind", ", encontrado: "},
    {"a read-only field written", "' não pode ser alterado"},
    {"a required field left empty", "' precisa ser preenchido"},
    {"a closed dataset used", "Operação impossível com a consulta fechada"},
    {"an open dataset changed in its fields", "Operação impossível com a consulta aberta"},
    {"a statement opened that returns no rows", "O comando não devolve registros"},
    {"a field written outside edit or insert", "A consulta não está em edição nem em inclusão"},
    {"a row looked for that is not there", "Registro não encontrado"},
    {"key values that do not match the key fields", "Número de valores diferente do número de campos da chave"},
    {"a dataset that cannot change asked to", "Os dados desta consulta não podem ser alterados"},
    {"a delete on an empty dataset", "Operação impossível: a consulta não tem registros"},
    {"a reopening with changes not applied", "Operação impossível: há alterações ainda não gravadas"},
    {"a change that touched other than one row", "O registro não foi gravado: a gravação atingiu "},
    {"the same, its end", " registros em vez de um"},
    {"a database changed while connected", "Operação impossível com o banco de dados conectado"},
    {"a handle replaced that was not lost", "Operação impossível: a conexão com o banco de dados não foi perdida"},
    {"a transaction started inside another", "Já existe uma transação em andamento"},
    {"a driver that is not registered", "Driver de banco de dados não encontrado: "},
    {"a typed criterion that is more than one query", "Só uma consulta pode ser usada como critério: "},
    {"a bind that is not a finite number", "Número inválido para o parâmetro '"},
    {"a statement run on a lost connection", "A conexão com o banco de dados foi perdida"},
    {"an Oracle statement the stand-in does not run",
     " não é aceito por este banco de dados (o PostgreSQL que o substitui não o executa)"},
    {"the same, the construct named", "ROWNUM"},
    {"the same, the construct named", "MINUS"},
    {"the same, the construct named", "RETURNING ... INTO"},
    {"the same, a block that declares", "Um bloco PL/SQL com declarações (DECLARE)"},
    {"the same, a block with control statements", "Um bloco PL/SQL com comandos procedurais (IF, LOOP, :=, ...)"},
    // ui: windows, controls, menus, pictures
    {"a window closed without a display", "A janela \\\""},
    {"the same, its end", "\\\" não pode ser fechada sem uma tela"},
    {"a window made without CreateForm", "A janela "},
    {"the same, its end", " não foi criada por CreateForm"},
    {"a control of another window made active", "O controle não pertence a esta janela"},
    {"a disabled or hidden control focused", "Um controle desabilitado ou invisível não pode receber o foco"},
    {"a visible window run modally", "Uma janela visível não pode ser aberta como modal"},
    {"a control made its own parent", "Um controle não pode estar dentro de si mesmo"},
    {"a tab sheet of another page control", "A aba não pertence a este controle"},
    {"a menu index past the menu", "Índice de menu fora dos limites"},
    {"a menu item inserted twice", "Item de menu incluído duas vezes"},
    {"a tree node index past the tree", "Índice de nó fora dos limites ("},
    {"a tree node moved under itself", "Um nó não pode ser movido para debaixo de si mesmo"},
    {"a picture file that cannot be read", "Não foi possível abrir o arquivo \\\""},
    {"a picture file that cannot be written", "Não foi possível criar o arquivo \\\""},
    {"a report viewer without its report", "O visualizador não tem relatório"},
    {"a grid-pack translation file that cannot be read", "Não foi possível abrir o arquivo "},
    {"a grid-pack translation file that is malformed", "Arquivo de tradução inválido: "},
    {"the same, the line", ", linha "},
    {"an installation settings file that is there or named and cannot be read",
     "Não foi possível ler o arquivo de configurações da instalação "},
    {"a language index past the languages", "Índice de idioma fora dos limites ("},
    // report, charprint, extenso
    {"a report without pages", "O relatório não tem páginas"},
    {"a report the graphics library could not draw", "Erro ao gerar "},
    {"a report print that failed", "A impressão do relatório falhou"},
    {"a report print that did not wholly reach its printer", "A impressão do relatório em "},
    {"the same, the cause", " falhou: "},
    {"no report printer configured", "Nenhuma impressora de relatórios configurada (TOREL_REPORT_PRINTER)"},
    {"a report field without its dataset", "Relatório: "},
    {"the same, its end", " não tem consulta para o campo '"},
    {"a band outside a report", "Relatório: a banda "},
    {"the same, its end", " não pertence a um relatório"},
    {"a report's layout that joined its blocks out of order (a fault of the program)",
     "Relatório: erro interno na montagem das páginas (blocos fora de ordem)"},
    {"a picture of an unknown format", "Imagem em formato desconhecido"},
    {"a picture without its size's pixels", "Imagem sem os pontos do seu tamanho"},
    {"a picture that cannot be made", "Não foi possível criar a imagem"},
    {"a printer charset that is not known", "TOREL_PRINTER_CHARSET não é um conjunto de caracteres conhecido: "},
    {"a printer setting that names no printer", "TOREL_PRINTER não indica uma impressora: \\\""},
    {"the same, its end", "\\\" (use file:CAMINHO ou command:COMANDO)"},
    {"a note print with no printer configured", "Nenhuma impressora de notas configurada (TOREL_PRINTER)"},
    {"a print that could not be written", "Não foi possível imprimir em "},
    {"the same, to the standard output", "a saída padrão"},
    {"an amount too large for words", "O número "},
    {"the same, its end", " é grande demais para ser escrito por extenso"},
    // http
    {"a call that could not be started", "Não foi possível iniciar a chamada HTTP."},
    {"a document past its bound", "O documento passa de "},
    {"the same, the unit", " MB: "},
    {"a document fetch that failed, with the address", " Endereço: "},
    {"a document answered with no success", "O servidor respondeu "},
    {"the same, the address", " para "},
    {"a document transfer through which nothing came for a while", "A transferência parou: nada chegou do servidor em "},
    {"the same, the seconds", " segundos: "},
    {"a document transfer the user cancelled", "A transferência foi cancelada: "},
    // export: spreadsheet, stored copies, the desktop's viewer
    {"a spreadsheet cell outside the sheet", "Célula fora da planilha"},
    {"a sheet index past the workbook", "Índice de planilha fora dos limites ("},
    {"a workbook saved with no name", "Não foi possível gravar a planilha: nenhum nome de arquivo foi informado."},
    {"a workbook that cannot be built", "memória insuficiente"},
    {"a sheet that cannot be added", "a planilha \\\""},
    {"the same, its end", "\\\" não pôde ser criada"},
    {"a temporary folder that is not there", "Pasta temporária não encontrada: "},
    {"a private folder that cannot be made", "Não foi possível criar a pasta "},
    {"a private folder that is not private", "A pasta "},
    {"the same, its end", " não é uma pasta privada do usuário"},
    {"a stored copy that cannot replace its file", "Não foi possível substituir o arquivo "},
    {"a stored copy that cannot be made", "Não foi possível criar o arquivo "},
    {"a stored copy that cannot be written", "Não foi possível gravar o arquivo "},
    {"a stored copy's name that is no file name", "Nome de arquivo inválido: "},
    {"a file chosen that is not there", "O arquivo não foi encontrado neste computador: "},
    {"a file chosen that is no regular file", "Não é um arquivo que possa ser aberto: "},
    {"a file chosen too large to open", "O arquivo é grande demais para ser aberto: "},
    {"a file that fails while it is read", "Não foi possível ler o arquivo "},
    {"a file that ends before its length while it is read", "O arquivo "},
    {"the same, its length when it was opened", " diminuiu enquanto era lido: tinha "},
    {"the same, what was read of it", " bytes e só "},
    {"the same, its end", " puderam ser lidos."},
    {"the desktop's viewer that cannot be run", "Não foi possível abrir o visualizador de documentos: "},
    {"the same, the viewer not installed", "o programa xdg-open não está instalado"},
    {"the desktop's viewer that failed", "O visualizador de documentos não abriu "},
    {"the same, its exit status", " (código de saída "},
};

// The words that would give away a text left in English.
const char* const kIngles[] = {"the", "not", "cannot", "invalid", "failed", "found", "error", "could",
                               "is", "of", "to", "value", "index", "out", "bounds", "with"};

// The source without its comments; string literals stay as written.
std::string SemComentarios(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"' || s[i] == '\'') {
            // Single and double quotes each open a span that only the same quote closes, so the
            // apostrophe in "' não é um número" does not end its text.
            const char fim = s[i];
            out += s[i];
            for (++i; i < s.size() && s[i] != fim; ++i) {
                out += s[i];
                // A backslash is copied together with the character after it, so an escaped quote
                // stays inside the span instead of closing it.
                if (s[i] == '\\' && i + 1 < s.size()) out += s[++i];
            }
            // The closing quote is copied when there is one; a span still open at the end of the
            // text simply ends the copy.
            if (i < s.size()) out += s[i];
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
            // The inner loop stops on the newline itself. Appending it here and letting the for
            // step past it keeps the next line apart without doubling the newline.
            out += '\n';
        } else if (s.compare(i, 2, "/*") == 0) {
            // A block comment leaves nothing behind, including the newlines within it. With no
            // closing mark, the rest of the text is dropped.
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            // i now points at the star of the closing mark, so this step and the loop's own step
            // move past both of its characters.
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Two letters in a row, or a letter outside ASCII: a text, not a separator.
bool TemPalavra(const std::string& s) {
    // Tells messages apart from the punctuation passed as literals between values, such as ", " or
    // "'". A byte from 0x80 up belongs to a UTF-8 character outside ASCII, so a lone "é" counts. "
    // MB: " counts through "MB", while ", " does not.
    for (size_t i = 0; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80) return true;
        if (i + 1 < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) &&
            std::isalpha(static_cast<unsigned char>(s[i + 1])))
            return true;
    }
    return false;
}

// The sources of the layers, without their comments, by file; the test
// desktop's own failures go to the test, never to a user.
std::map<std::string, std::string> Fontes() {
    // Reads every .cpp and .h file under the platform folder of TOREL_SOURCE_DIR, recursively.
    // Each is keyed by its path relative to that folder, so failure messages name files from
    // there.
    const std::filesystem::path raiz = std::filesystem::path(TOREL_SOURCE_DIR) / "platform";
    std::map<std::string, std::string> fontes;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(raiz)) {
        const auto& p = entrada.path();
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        // Skips testing.cpp and testing.h only where their folder is named ui.
        if (p.stem() == "testing" && p.parent_path().filename() == "ui") continue;
        // Each file is read whole and stripped of comments before it is stored, so a message
        // quoted in a comment never counts as raised.
        std::ifstream in(p);
        std::stringstream conteudo;
        conteudo << in.rdbuf();
        fontes[std::filesystem::relative(p, raiz).string()] = SemComentarios(conteudo.str());
    }
    return fontes;
}

// The string literals with words inside the arguments of every throw
// expression and of every call of a routine that never returns (it raises),
// by text, with a file that raises it.
std::map<std::string, std::string> TextosLevantados() {
    // Makes two passes over the sources. The first collects the names of functions declared
    // [[noreturn]]. The second finds each throw expression and each call of one of those names,
    // and reads the string literals among its arguments.
    const auto fontes = Fontes();
    // Error is looked for even when no [[noreturn]] declaration of it is seen.
    std::set<std::string> levantam{"Error"};
    // Captures the last identifier before the first opening parenthesis after the attribute,
    // without crossing a semicolon or brace. In "[[noreturn]] void Falha(const String& m);" the
    // lazy prefix stops at "void " and Falha is captured.
    const std::regex semRetorno(R"(\[\[noreturn\]\][^(;{]*?(\w+)\s*\()");
    for (const auto& [arquivo, fonte] : fontes)
        for (auto m = std::sregex_iterator(fonte.begin(), fonte.end(), semRetorno); m != std::sregex_iterator(); ++m)
            levantam.insert((*m)[1]);
    // Joins the names into one alternation such as Error|Falha. They come from \w+ captures, so
    // they need no escaping.
    std::string nomes;
    for (const auto& n : levantam) nomes += (nomes.empty() ? "" : "|") + n;
    // The first alternative is throw, a possibly qualified type name and its opening parenthesis.
    // The second is a collected name that is not the tail of a longer identifier and does not
    // follow ::, with its opening parenthesis. Either match ends just past that parenthesis.
    const std::regex inicio("(\\bthrow\\s+[A-Za-z_:]+\\s*\\()|((?:^|[^A-Za-z0-9_:])(?:" + nomes + ")\\s*\\()");
    // Group 1 is the literal's content as written, escapes kept. A quote in a message therefore
    // appears as a backslash and a quote, which is why the table lists such texts with an escaped
    // backslash before the escaped quote.
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::string> achados;
    for (const auto& [arquivo, fonte] : fontes) {
        for (auto m = std::sregex_iterator(fonte.begin(), fonte.end(), inicio); m != std::sregex_iterator(); ++m) {
            // Scanning starts just past the opening parenthesis, so depth starts at one and the
            // arguments end where it falls back to zero.
            size_t j = size_t(m->position() + m->length());
            int nivel = 1;
            const size_t comeco = j;
            // Counting nesting keeps a call inside the arguments, as in Error(Format("x", n)),
            // from ending the scan early. At depth zero, j is one past the closing parenthesis,
            // which stays in the substring.
            for (; j < fonte.size() && nivel > 0; ++j) {
                if (fonte[j] == '"') {
                    // Parentheses inside a literal are not counted, and a backslash skips the next
                    // character so an escaped quote does not end the literal.
                    for (++j; j < fonte.size() && fonte[j] != '"'; ++j)
                        if (fonte[j] == '\\') ++j;
                } else if (fonte[j] == '(') {
                    ++nivel;
                } else if (fonte[j] == ')') {
                    --nivel;
                }
            }
            // Every literal in the arguments is taken, nested calls included, so a message built
            // from several fixed parts yields each part.
            const std::string argumentos = fonte.substr(comeco, j - comeco);
            for (auto l = std::sregex_iterator(argumentos.begin(), argumentos.end(), literal);
                 l != std::sregex_iterator(); ++l) {
                const std::string texto = (*l)[1];
                // Literals without a word are dropped. emplace keeps the first file found for a
                // text; since the sources are walked in path order, a text raised in several files
                // is reported with the first of them.
                if (TemPalavra(texto)) achados.emplace(texto, arquivo);
            }
        }
    }
    return achados;
}

}  // namespace

// Checks both directions: each raised text must be listed, and each listed text must still be
// raised. Each listed text is then searched for English words.
TEST(TextosDaPlataforma, EveryTextRaisedIsListedInTheUsersLanguageAndEveryListedTextIsRaised) {
    const auto levantados = TextosLevantados();
    // When the scan finds nothing, this gives one failure instead of one per listed text.
    ASSERT_FALSE(levantados.empty());
    std::set<std::string> listados;
    // Lookup is by exact text, so a raised text that differs from its entry by one blank or accent
    // counts as unlisted, and its entry as raised nowhere.
    for (const TTexto& t : kTextos) listados.insert(t.texto);

    for (const auto& [texto, arquivo] : levantados)
        EXPECT_TRUE(listados.count(texto)) << "raised in " << arquivo << " and not listed: \"" << texto
                                           << "\"";
    for (const TTexto& t : kTextos) {
        EXPECT_TRUE(levantados.count(t.texto)) << "listed (" << t.quando << ") and raised nowhere: \"" << t.texto
                                               << "\"";
        // Whole words only: "para" holds "a", not "to".
        std::string minusculas;
        // Only ASCII letters are lowered. The bytes of accented letters stay as they are and fall
        // outside [a-z], so they act as word boundaries below.
        for (char c : std::string(t.texto)) minusculas += char(std::tolower(static_cast<unsigned char>(c)));
        // The pattern needs a non-letter or an end of the text on both sides, so "to" inside
        // "tomada" does not match. Because accented bytes count as non-letters, the piece after an
        // accent, such as "ndice" in "Índice", is tested as a word of its own.
        for (const char* ingles : kIngles)
            EXPECT_FALSE(std::regex_search(minusculas, std::regex(std::string("(^|[^a-z])") + ingles + "([^a-z]|$)")))
                << "\"" << t.texto << "\" reads as English (" << ingles << ")";
    }
}
