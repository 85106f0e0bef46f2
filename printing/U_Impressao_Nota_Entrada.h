#pragma once
// The frame every entry-note layout follows: the header, payables and items
// queries, the page set-up, the blocks of the form (header, amount in words,
// payables, items, observations, totals, carrier, volumes, stub), the line
// limit of single-sheet forms, the closing sequence and the printed mark.
// A layout is a table of positions, formats and options (TLayoutNotaEntrada)
// plus, where its form really differs, hooks run at fixed points.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/charprint/rdprint.h"
#include "platform/db/query.h"
#include "platform/rtl/formats.h"

namespace printing {

using rtl::String;

// A layout routine: (owner window, the host's printer, note key).
using TRotinaImpressao = void (*)(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

// Where a value goes: line and column of the form and the style of ImpF
// (0 plain). A line of 0 means the form has no place for it.
struct TPosicao {
    int linha = 0;
    int coluna = 0;
    unsigned estilo = 0;
};

// One payable slot: a fixed line, or (linha 0) the line counter advanced
// first by `avanca`; the columns of the title's number, due date and value.
struct TSlotTitulo {
    int linha = 0;
    int avanca = 0;
    int numero = 0;
    int vencimento = 0;
    int valor = 0;
};

enum class TTitulos {
    Nenhum,  // no payables query
    Slots,   // each title in the slot of its number, values right-aligned
    Fluxo,   // one text per title flowing along the lines from `inicio`
    Linha,   // every title joined into one text at `inicio`
};

struct TColunasItem {
    int codigo = 0, descricao = 0, unidade = 0, quantidade = 0, unitario = 0, total = 0, aliquota = 0;
    int classificacao = 0;  // CODIGO_CLASSIFICACAO (selected only when placed)
    int situacao = 0;       // CODIGO_SITUACAO_TRIBUTARIA
    const char* formatoAliquota = "#0.0";
};

struct TLayoutNotaEntrada {
    // Program-number comments ("/*PRG#7783*/") after the first keyword of
    // the header and mark, of the items, and of the payables statements.
    String programa, programaItens, programaTitulos;
    bool juncaoCliente = false;  // counterpart through the client, else the supplier
    bool horaEntrada = false;    // HORA_ENTRADA selected
    String valorUnitario = "I.VALOR_UNITARIO_ITEM";

    // Page set-up; an empty spooler leaves the host's value.
    int linhas = 66, colunas = 160;
    charprint::TLPP lpp = charprint::Seis;
    charprint::TFonteTamanho pitch = charprint::S20cpp;
    std::optional<bool> spooler = true;

    // Header block.
    TPosicao marca, numero, natureza, codigoNatureza, contraparte, documento, emissao, endereco, bairro, cep, entrada,
        cidade, fone, uf, ie, hora;

    // Amount in words: first line and column, pieces of 80 characters.
    TPosicao extenso;
    int pecasExtenso = 3;

    // Payables.
    TTitulos titulos = TTitulos::Slots;
    std::vector<TSlotTitulo> slots;
    TPosicao inicioTitulos;

    // Items: the line after `linhaBaseItens` takes the first item.
    int linhaBaseItens = 0;
    TColunasItem itens;

    // Observations: after the items (linhaObservacoes 0, `passo` lines
    // further, each non-empty piece counted against the limit) or on three
    // fixed lines from linhaObservacoes (all three printed, not counted).
    int colunaObservacoes = 0, larguraObservacoes = 80, passoObservacoes = 1, linhaObservacoes = 0;
    bool juntaObservacoes = true;  // flattened to one line with JuntaLinhas
    int limite = 20;               // item and observation lines of the sheet

    // Totals, carrier and volumes blocks, the stub's note number.
    TPosicao baseIcms, valorIcms, zero1, zero2, totalProdutos, frete, zero3, zero4, ipi, totalNota;
    TPosicao transportadora, tipoFrete, placa, documentoTransportadora, enderecoTransportadora, cidadeTransportadora,
        ufTransportadora, ieTransportadora;
    bool transportadoraSemAcentos = false;
    TPosicao volumes, especieVolumes, pesoBruto, pesoLiquido;
    TPosicao canhotoNumero;

    struct TImpressao;
    using THook = std::function<void(TImpressao&)>;
    // Right after the header query opened (before the page set-up), right
    // after Abrir, and after the volumes block (member blocks).
    THook aposCabecalho, aposAbrir, blocosMembro;
    // Once the sheet was found to hold the note (after the limit check),
    // before the note number prints: a form that numbers its notes takes
    // the number here, so a refused note takes none.
    THook numeracao;
};

// What a layout's hooks see while it prints.
struct TLayoutNotaEntrada::TImpressao {
    TImpressao(rtl::TComponent* o, charprint::TRDprint* pr, double n) : owner(o), printer(pr), nota(n) {}
    rtl::TComponent* owner;
    charprint::TRDprint* printer;
    double nota;
    db::TQuery* cabecalho = nullptr;
    db::TQuery* itens = nullptr;
    int linha = 0;
    double numero = 0;  // the note number printed
    bool imprimeMarca = true;
    // Queries of the member's own, freed with the frame's.
    db::TQuery* NovaConsulta(std::initializer_list<String> linhas, rtl::TComponent* dono);
    std::vector<std::unique_ptr<db::TQuery>> consultas;

    void Imp(const TPosicao& p, std::string_view texto) const;
};

// Prints the note with the layout (every step of the frame).
void ImprimeNotaEntrada(const TLayoutNotaEntrada& layout, rtl::TComponent* owner, charprint::TRDprint* printer,
                        double nota);

// How a form reads the note's company: the program-number comment of the
// statement, and whether a failure to read it is only warned of (the note
// then prints in the caller's own form) instead of ending the print.
struct TConsultaEmpresa {
    String programa;
    bool avisaFalha = false;
};

// Company dispatch: when the note's company is one of the given codes, the
// sibling routine prints it and the call ends in the silent abort. Returns
// when the note is the caller's own.
void DespachaEmpresa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota,
                     std::initializer_list<std::pair<int, TRotinaImpressao>> destinos,
                     const TConsultaEmpresa& consulta = {});

// The steps of the frame that the forms of several pages print with.
// A query on "Data_Base" with the statement's lines and the note key bound
// to SEQUENCIAL_NOTA_ENTRADA.
std::unique_ptr<db::TQuery> ConsultaNota(rtl::TComponent* dono, const std::vector<String>& linhas, double nota);
// The program-number comment right after a statement's first keyword.
String Comando(const char* palavra, const String& programa);
std::vector<String> SqlCabecalho(const TLayoutNotaEntrada& layout);
// The items query of the note with the select list `colunas` over its items
// (I), their materials (M) and the fiscal class (C) of the product that
// stocks the material, one class per item so that each item prints once: the
// class of the note company's (N) product when it has one, else the lowest
// among the other companies' products. `condicao` (" AND ...") narrows the
// items; ordered by the material's name.
std::vector<String> SqlItensComClassificacao(std::vector<String> colunas, const String& condicao = "");
void ConfiguraPagina(const TLayoutNotaEntrada& layout, charprint::TRDprint* printer);
// Texts at their places on a page, printed in order.
using TTextosPagina = std::vector<std::pair<TPosicao, String>>;
void ImprimeTextos(const TLayoutNotaEntrada::TImpressao& p, const TTextosPagina& textos);
// The header block of the note (without its number), read from the header
// row once for all the pages of the note.
TTextosPagina CabecalhoNota(const TLayoutNotaEntrada& layout, TLayoutNotaEntrada::TImpressao& p);
void ImprimeCabecalho(const TLayoutNotaEntrada& layout, TLayoutNotaEntrada::TImpressao& p);
// The fields of the items query that an item line prints, and the formats
// of its numbers, found once for all its rows.
struct TCamposItem {
    TCamposItem(const TLayoutNotaEntrada& layout, db::TQuery& itens);
    db::TField *codigo, *descricao, *classificacao, *situacao, *unidade, *quantidade, *unitario, *total, *aliquota;
    rtl::NumberFormat formatoQuantidade, formatoValor, formatoAliquota;
};
// The item line of the current row of the fields' query at p.linha; the
// item's total as read for it.
double ImprimeItem(const TLayoutNotaEntrada& layout, TLayoutNotaEntrada::TImpressao& p, const TCamposItem& itens);
// The totals, carrier and volumes blocks.
void ImprimeTotais(const TLayoutNotaEntrada& layout, TLayoutNotaEntrada::TImpressao& p);
// Opens the queries of a note (a null one is left out) and runs `mais`
// (member reads) together, in one consistent read of the note's database
// (TDatabase::ReadConsistently), each read whole: the totals of the header
// agree with the items printed under them, whatever another station saves
// meanwhile. A print opens them after the last dialog or lock wait before
// its pages.
void AbreNota(std::initializer_list<db::TQuery*> consultas, const std::function<void()>& mais = {});
// Marks the note as printed, committed at once. A note that another
// station deleted meanwhile is told of (NotaExcluida) and nothing is written.
void MarcaImpressa(const TLayoutNotaEntrada& layout, double nota);
// The note's row with COLUNAS (the program-number comment after SELECT),
// on the database of that name, locked against every other station to the
// end of the unit of work in progress: no one changes or deletes it until
// then. No row when another station deleted the note.
std::unique_ptr<db::TQuery> NotaTravada(const String& banco, const String& programa, const String& colunas,
                                        double nota);
// Tells the user that another station deleted the note, then the silent
// abort: for a print that found no note left to number or mark.
[[noreturn]] void NotaExcluida();
// Closes the printer's report: first the set-up dialog when `setup` is asked
// and the printer has not shown it yet (Tag 0), then `marca`, which stores
// the note's printed mark, so the mark is committed before any paper is
// written (also when the dialog was cancelled and nothing prints), then the
// preview or the print. A report that cannot be closed is abandoned, so the
// printer takes the next one; paper that fails after the mark is reported
// saying that the note is already marked.
void FechaRelatorio(charprint::TRDprint* printer, bool setup, const std::function<void()>& marca = {});
// Runs `paginas` and then closes the printer's report as FechaRelatorio
// does. When `paginas` fails the report is abandoned, so no note missing
// part of its pages reaches paper, and that failure reaches the caller.
void ImprimeEFecha(charprint::TRDprint* printer, bool setup, const std::function<void()>& paginas,
                   const std::function<void()>& marca = {});

// Formats the forms share.
String FormataValor(double valor);                    // "###,###,##0.00"
String FormataMoeda(double valor);                    // the same, right-aligned in 10
String FormataQuantidade(double valor);               // "00#.###"
String FormataNumeroNota(double valor);               // "000000"
String MascaraDocumento(const String& documento);     // CNPJ over 11 characters, else CPF

}  // namespace printing
