/*
 * Describes one numbered entry-note form as a table. It holds the page set-up, the header
 * positions, the item columns with their fields and formats, the carried-forward lines, the star
 * masks and the fields of the last page. Lumbrisa builds that table. imprime_nota_entrada_lumbrisa
 * builds it once, on its first call, and then hands the same table to ImprimeNotaEntradaNumerada
 * for every note.
 */
#include "printing/U_Impressao_Nota_Entrada_Lumbrisa.h"

#include "printing/U_NotaEntradaNumerada.h"

namespace printing {

namespace {

TLayoutNotaNumerada Lumbrisa() {
    // Amounts print with two decimals and weights with three.
    constexpr const char* kValor = "###,###,##0.00";
    constexpr const char* kPeso = "#,##0.000";
    TLayoutNotaNumerada l;
    l.pagina.linhas = 66, l.pagina.colunas = 166, l.pagina.lpp = charprint::Seis, l.pagina.pitch = charprint::S12cpp;
    l.pagina.spooler = true;
    l.setupAposAbrir = true;
    l.transportadoraDaJanela = true;

    l.marca = {2, 75};
    l.natureza = {7, 1}, l.codigoNatureza = {7, 33};
    l.cliente = {10, 2}, l.documento = {10, 63}, l.emissao = {10, 86};
    l.endereco = {12, 2}, l.bairro = {12, 48}, l.cep = {12, 73}, l.entrada = {12, 86};
    l.cidade = {14, 2}, l.fone = {14, 45}, l.uf = {14, 59}, l.ie = {14, 63};

    // Item columns run from column 1 to 91; unit prices print with four decimals and totals with
    // two.
    l.itens = {
        {.coluna = 1, .campo = "CODIGO_MATERIAL", .largura = 5},
        {.coluna = 7, .campo = "NOME", .primeiros = 35},
        {.coluna = 48, .campo = "CODIGO_SITUACAO_TRIBUTARIA"},
        {.coluna = 52, .campo = "UNIDADE_ENTRADA"},
        {.coluna = 55, .campo = "QUANTIDADE_UND", .formato = "00#.###", .largura = 6},
        {.coluna = 65, .campo = "VALOR_UNITARIO", .formato = ",##0.0000", .largura = 10},
        {.coluna = 79, .campo = "VALOR_TOTAL", .formato = ",##0.00", .largura = 11},
        {.coluna = 91, .campo = "ALIQUOTA_ICMS", .formato = "0%", .largura = 6, .formatoNulo = "#0%"},
    };
    // Fifteen items fit the first page with the totals; a note of more
    // pages holds 14 on its first and 13 on each further page.
    l.primeiraLinha = 22, l.porPagina = 14, l.porEstimativa = 15;
    l.transporte = {.aTransportar = {"A TRANSPORTAR....    ", "##,###,##0.00", 28},
                    .deTransporte = {"DE TRANSPORTE .....  ", kValor, 1},
                    .primeiraLinha = 23,
                    .antesDoItem = true};
    // Star runs of six and sixteen characters, reused across the masks.
    const String s6 = "******", s16 = "****************";
    l.mascaras = {{42, 8, s6},  {42, 24, s6},        {42, 50, s6},         {42, 70, s6},       {42, 82, s6},
                  {44, 8, s6},  {44, 24, s6},        {44, 50, s6},         {44, 70, s6},       {44, 82, s6},
                  {47, 4, s16}, {47, 58, "***"},     {47, 60, "********"}, {47, 75, "***"},    {49, 4, s16},
                  {49, 48, s16}, {49, 71, "***"},    {49, 75, "*********"}, {51, 10, "***"},   {51, 20, "*****"},
                  {51, 72, "*******"}, {51, 85, "*******"}};
    l.colunaObservacoes = 20;

    l.ultimaPagina = {
        {.linha = 42, .coluna = 8, .campo = "BASE_ICMS", .formato = kValor, .largura = 12},
        {.linha = 42, .coluna = 24, .campo = "VALOR_ICMS", .formato = kValor, .largura = 11},
        {.linha = 42, .coluna = 50, .texto = "0,00"},
        {.linha = 42, .coluna = 70, .texto = "0,00"},
        {.linha = 42, .coluna = 80, .campo = "TOTAL_PRODUTOS", .formato = kValor, .largura = 16},
        {.linha = 44, .coluna = 8, .campo = "FRETE", .formato = kValor, .largura = 12},
        {.linha = 44, .coluna = 24, .texto = "0,00"},
        {.linha = 44, .coluna = 50, .texto = "0,00"},
        {.linha = 44, .coluna = 70, .texto = "0,00"},
        {.linha = 44, .coluna = 80, .campo = "VALOR_TOTAL", .formato = kValor, .largura = 16},
        {.linha = 47, .coluna = 4, .campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
        {.linha = 47, .coluna = 58, .campo = "TIPO_FRETE"},
        {.linha = 47, .coluna = 75, .campo = "CGC_TRANSPORTADORA"},
        {.linha = 49, .coluna = 4, .campo = "ENDERECO_TRANSPORTADORA"},
        {.linha = 49, .coluna = 48, .campo = "CIDADE_TRANSPORTADORA"},
        {.linha = 49, .coluna = 71, .campo = "UF_TRANSPORTADORA"},
        {.linha = 49, .coluna = 75, .campo = "IE_TRANSPORTADORA"},
        {.linha = 51, .coluna = 10, .campo = "QUANTIDADE_VOLUMES"},
        {.linha = 51, .coluna = 20, .campo = "ESPECIE_VOLUMES"},
        {.linha = 51, .coluna = 72, .campo = "PESO_BRUTO", .formato = kPeso, .largura = 11},
        {.linha = 51, .coluna = 85, .campo = "PESO_LIQUIDO", .formato = kPeso, .largura = 11},
    };
    return l;
}

}  // namespace

void imprime_nota_entrada_lumbrisa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TLayoutNotaNumerada layout = Lumbrisa();
    ImprimeNotaEntradaNumerada(layout, owner, printer, nota);
}

}  // namespace printing
