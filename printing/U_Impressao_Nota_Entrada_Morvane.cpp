/*
 * Builds the Morvane form as a table of positions, masks and fixed texts, and prints an entry note
 * by handing that table to ImprimeNotaEntradaNumerada. FormaMorvane fills a TLayoutNotaNumerada
 * field by field. Each position is a {line, column} pair, and each item or last-page entry names a
 * field of the note together with its mask and width. The header declares FormaMorvane, so code
 * outside this file can start from the same table. imprime_nota_entrada_morvane builds the table
 * once and then passes that same const object for every note.
 */
#include "printing/U_Impressao_Nota_Entrada_Morvane.h"

namespace printing {

namespace {

// kValor is the two-decimal money mask shared by the item values and the last-page totals. kPeso
// is the three-decimal mask used only for the two weights.
constexpr const char* kValor = "###,###,##0.00";
constexpr const char* kPeso = "#,##0.000";

}  // namespace

TLayoutNotaNumerada FormaMorvane() {
    TLayoutNotaNumerada l;
    l.pagina.programa = "/*PRG# 1688*/";
    // The form's texts reach column 138.
    l.pagina.linhas = 68, l.pagina.colunas = 140, l.pagina.lpp = charprint::Oito, l.pagina.pitch = charprint::S17cpp;
    l.pagina.spooler = std::nullopt;
    l.propriedadeRural = true;

    l.numero = {3, 130}, l.marca = {3, 112}, l.textoMarca = "X";
    l.natureza = {8, 24}, l.codigoNatureza = {8, 50};
    l.cliente = {11, 24}, l.codigoCliente = true, l.documento = {11, 101}, l.emissao = {11, 126};
    l.endereco = {13, 24}, l.bairro = {13, 81}, l.cep = {13, 109}, l.cepContinuado = true, l.entrada = {13, 126};
    l.cidade = {15, 24}, l.fone = {15, 75}, l.uf = {15, 92}, l.ie = {15, 102}, l.hora = {15, 126};

    // Each entry puts one field of the item rows at a column, with a mask and width where one is
    // given. NOME carries primeiros = 34, and ALIQUOTA_ICMS has a second mask in formatoNulo
    // beside its own.
    l.itens = {
        {.coluna = 24, .campo = "CODIGO_MATERIAL", .formato = "######", .largura = 7},
        {.coluna = 33, .campo = "NOME", .primeiros = 34},
        {.coluna = 89, .campo = "CODIGO_SITUACAO_TRIBUTARIA"},
        {.coluna = 93, .campo = "UNIDADE_ENTRADA"},
        {.coluna = 95, .campo = "QUANTIDADE_UND", .formato = "##0.000#", .largura = 10},
        {.coluna = 107, .campo = "VALOR_UNITARIO", .formato = kValor, .largura = 10},
        {.coluna = 122, .campo = "VALOR_TOTAL", .formato = kValor, .largura = 11},
        {.coluna = 133, .campo = "ALIQUOTA_ICMS", .formato = "0%", .largura = 5, .formatoNulo = "###%"},
    };
    l.primeiraLinha = 19, l.porPagina = 19, l.porEstimativa = 20;
    l.transporte = {.aTransportar = {"A TRANSPORTAR....    ", "##,###,##0.00", 32},
                    .deTransporte = {"DE TRANSPORTE .....  ", kValor, 32},
                    .primeiraLinha = 19,
                    .antesDoItem = true};
    const String s6 = "******", s16 = "****************";
    l.mascaras = {{41, 24, s6},  {41, 52, s6},        {41, 72, s6},         {41, 94, s6},       {41, 114, s6},
                  {43, 24, s6},  {43, 52, s6},        {43, 94, s6},         {43, 114, s6},      {46, 24, s16},
                  {46, 109, "***"}, {46, 114, "********"}, {48, 24, s16},  {48, 81, "*******"}, {48, 114, "*********"},
                  {50, 30, "***"}, {50, 46, "*****"}, {50, 64, "DIVERSAS"}, {50, 102, "*******"},
                  {50, 119, "*******"}, {53, 78, "CODIGO DO POSTO FISCAL: 521-6"}};
    l.numeroRodape = {64, 124};
    // Kept as the form has them: the observations share their lines with the last items.
    l.linhaObservacoes = 36, l.colunaObservacoes = 33;

    l.ultimaPagina = {
        {.linha = 41, .coluna = 24, .campo = "BASE_ICMS", .formato = kValor, .largura = 15},
        {.linha = 41, .coluna = 41, .campo = "VALOR_ICMS", .formato = kValor, .largura = 15},
        {.linha = 41, .coluna = 72, .texto = "0,00"},
        {.linha = 41, .coluna = 94, .texto = "0,00"},
        {.linha = 41, .coluna = 105, .campo = "TOTAL_PRODUTOS", .formato = kValor, .largura = 21},
        {.linha = 43, .coluna = 24, .campo = "FRETE", .formato = kValor, .largura = 15},
        {.linha = 43, .coluna = 52, .texto = "0,00"},
        {.linha = 43, .coluna = 94, .texto = "0,00"},
        {.linha = 43, .coluna = 105, .campo = "VALOR_TOTAL", .formato = kValor, .largura = 21},
        {.linha = 46, .coluna = 24, .campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
        {.linha = 46, .coluna = 91, .campo = "TIPO_FRETE"},
        {.linha = 46, .coluna = 109, .campo = "UF_TRANSPORTADORA"},
        {.linha = 46, .coluna = 114, .campo = "CGC_TRANSPORTADORA"},
        {.linha = 48, .coluna = 24, .campo = "ENDERECO_TRANSPORTADORA"},
        {.linha = 48, .coluna = 81, .campo = "CIDADE_TRANSPORTADORA"},
        {.linha = 50, .coluna = 30, .campo = "QUANTIDADE_VOLUMES"},
        {.linha = 50, .coluna = 46, .campo = "ESPECIE_VOLUMES"},
        {.linha = 50, .coluna = 102, .campo = "PESO_BRUTO", .formato = kPeso, .largura = 9},
        {.linha = 50, .coluna = 119, .campo = "PESO_LIQUIDO", .formato = kPeso, .largura = 9},
        {.linha = 53, .coluna = 78, .texto = "CODIGO DO POSTO FISCAL: 521-6"},
    };
    return l;
}

void imprime_nota_entrada_morvane(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // The static is initialised on the first call only, and C++ makes that happen once even with
    // concurrent callers. Every later note reuses the same table.
    static const TLayoutNotaNumerada layout = FormaMorvane();
    ImprimeNotaEntradaNumerada(layout, owner, printer, nota);
}

}  // namespace printing
