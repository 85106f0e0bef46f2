/*
 * Prints an entry note from a table of positions and options. SqlCabecalho, SqlTitulos and
 * SqlItens compose the header, payables and items statements, each bound to the note key.
 * ImprimeNotaEntrada opens the printer and opens the queries together through AbreNota. Corpo then
 * prints the header, amount in words, payables, items, observations and totals, calling the
 * layout's hooks at fixed points. FechaRelatorio shows the set-up dialog, marks the note printed
 * under a row lock and closes the report. Any failure abandons an open report. Shared helpers
 * format values and documents so that multi-page forms can reuse these steps.
 */
#include "printing/U_Impressao_Nota_Entrada.h"

#include <charconv>

#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/extenso/extenso.h"
#include "platform/ui/dialogs.h"
#include "printing/U_FuncoesTexto.h"

namespace printing {

using Layout = TLayoutNotaEntrada;
using Impressao = TLayoutNotaEntrada::TImpressao;

namespace {

// The query belongs to dono, which may be null, and to the returned pointer. Each string becomes
// one SQL line in the order given.
std::unique_ptr<db::TQuery> Consulta(rtl::TComponent* dono, std::initializer_list<String> linhas) {
    auto q = std::make_unique<db::TQuery>(dono);
    q->DatabaseName = "Data_Base";
    for (const String& l : linhas) q->SQL.Add(l);
    return q;
}

void Linhas(db::TQuery& q, const std::vector<String>& linhas) {
    for (const String& l : linhas) q.SQL.Add(l);
}

// ConsultaNota calls this after adding the lines, so the statement's :SEQUENCIAL_NOTA_ENTRADA
// parameter is bound once the text is in place.
void ChaveNota(db::TQuery& q, double nota) { q.ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(nota); }

}  // namespace

String Comando(const char* palavra, const String& programa) {
    return programa.empty() ? String(palavra) : String(palavra) + " " + programa;
}

std::unique_ptr<db::TQuery> ConsultaNota(rtl::TComponent* dono, const std::vector<String>& linhas, double nota) {
    auto q = Consulta(dono, {});
    Linhas(*q, linhas);
    ChaveNota(*q, nota);
    return q;
}

// The CASE gives one class id per item. It uses the lowest id among the products of the note's
// company when any exist, else the lowest among all products of the material. Because MIN returns
// a single value, the LEFT JOIN matches at most one class row. A material with no product gets
// NULL, and its class columns come back null.
std::vector<String> SqlItensComClassificacao(std::vector<String> colunas, const String& condicao) {
    const String doMaterial = " FROM TOREL_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL";
    const String daEmpresa = doMaterial + " AND P.CODIGO_EMPRESA = N.CODIGO_EMPRESA";
    colunas.insert(colunas.end(), {
        "  FROM TOREL_MAT.ITEM_ENTRADA I",
        "  JOIN TOREL_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "  JOIN TOREL_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
        "  LEFT JOIN TOREL_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL =",
        "       CASE WHEN EXISTS (SELECT 1" + daEmpresa + ")",
        "            THEN (SELECT MIN(P.ID_CLASSIFICACAO_FISCAL)" + daEmpresa + ")",
        "            ELSE (SELECT MIN(P.ID_CLASSIFICACAO_FISCAL)" + doMaterial + ") END",
        " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
    });
    // The condition is appended as it stands right after the WHERE line, so it must begin with "
    // AND".
    if (!condicao.empty()) colunas.push_back(condicao);
    // Items of the same name keep the order they were entered in.
    colunas.push_back(" ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA");
    return colunas;
}

// Lines are pushed in select-list order. The optional HORA_ENTRADA line ends with a comma so the
// list goes on after it. VALOR_IPI, which has no comma, is the last item before FROM.
std::vector<String> SqlCabecalho(const Layout& l) {
    std::vector<String> s = {
        Comando("SELECT", l.programa) + " NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA.NOTA_ENTRADA,",
        "       NOTA_ENTRADA.CODIGO_FORNECEDOR, NOTA_ENTRADA.CODIGO_EMPRESA, NOTA_ENTRADA.ESPECIE, NOTA_ENTRADA.SERIE,",
        "       TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO,",
        "       TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,",
    };
    // The hour is the database's current time at the moment of the query, not a stored value.
    // CabecalhoNota reads the column only when horaEntrada is set, because otherwise it is not
    // selected.
    if (l.horaEntrada) s.push_back("       TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,");
    for (const char* linha : {
             "       NOTA_ENTRADA.TOTAL_PRODUTOS, NOTA_ENTRADA.VALOR_TOTAL, NOTA_ENTRADA.FRETE, NOTA_ENTRADA.OBSERVACOES,",
             "       NOTA_ENTRADA.DESPESAS_ACESSORIAS, NOTA_ENTRADA.USO_INTERNO, NOTA_ENTRADA.DESCONTOS DESCONTO,",
             "       E.TIPO_ENTIDADE TIPO_PESSOA, E.ID_ENTIDADE,",
             "       TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR,",
             "       TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR,",
             "       NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR,",
             "       NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR,",
             "       NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR, NVL(PR.CEP, E.CEP) CEP_FORNECEDOR,",
             "       NVL(C.NOME, E.CIDADE) CIDADE_FORNECEDOR, NVL(C.UF, E.UF) UF_FORNECEDOR,",
             "       E.FONE FONE_FORNECEDOR, E.REGIME_ESPECIAL, EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,",
             "       SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA, CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE,",
             "       NVL(TRANSPORTADORA.RAZAO_SOCIAL, 'O Mesmo') RAZAO_SOCIAL_TRANSPORTADORA,",
             "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,",
             "       TRANSPORTADORA.ENDERECO ||' '|| TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
             "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
             "       TRANSPORTADORA.UF UF_TRANSPORTADORA,",
             "       (SELECT SUM(V.QUANTIDADE_UND) FROM TOREL_MAT.ITEM_ENTRADA V",
             "         WHERE V.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) QUANTIDADE_VOLUMES,",
             "       NVL(TRANSPORTADORA.PLACA_VEICULO, NVL(NOTA_ENTRADA.PLACA_VEICULO, 'DVS')) PLACA_CAMINHAO,",
             "       NOTA_ENTRADA.ESPECIE_VOLUMES, NOTA_ENTRADA.PESO_BRUTO, NOTA_ENTRADA.PESO_LIQUIDO,",
             "       DECODE(TRANSPORTADORA.RAZAO_SOCIAL, 'PROPRIO', 1, 2) TIPO_FRETE,",
             "       TOREL_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
             "       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
             "       TOREL_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS,",
             "       TOREL_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,",
             "       TOREL_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI",
             "  FROM TOREL_MAT.NOTA_ENTRADA",
             "  JOIN TOREL_FIS.EMPRESA ON EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA",
             "  JOIN TOREL_MAT.CATEGORIA_NOTA_ENTRADA",
             "    ON CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA",
         })
        s.push_back(linha);
    // Both branches alias the entity as E, so the shared select list works whether the counterpart
    // comes through the client or the supplier.
    if (l.juncaoCliente) {
        s.push_back("  JOIN TOREL_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NOTA_ENTRADA.CODIGO_CLIENTE");
        s.push_back("  JOIN TOREL_VEN.ENTIDADE E ON E.ID_ENTIDADE = CL.ID_ENTIDADE");
    } else {
        s.push_back("  JOIN TOREL_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NOTA_ENTRADA.CODIGO_FORNECEDOR");
        s.push_back("  JOIN TOREL_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE");
    }
    // These are LEFT JOINs, so a note without a rural property, carrier or nature row still
    // returns. The NVLs in the select list then fall back to the entity's own address and city,
    // and the carrier name falls back to 'O Mesmo'.
    for (const char* linha : {
             "  LEFT JOIN TOREL_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NOTA_ENTRADA.ID_PROPRIEDADE_RURAL",
             "  LEFT JOIN TOREL_FIN.CEP ON CEP.CEP = PR.CEP",
             "  LEFT JOIN TOREL_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE",
             "  LEFT JOIN TOREL_VEN.TRANSPORTADORA",
             "    ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA",
             "  LEFT JOIN TOREL_MAT.NATUREZA_OPERACAO",
             "    ON NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO = TOREL_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
             " WHERE NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         })
        s.push_back(linha);
    return s;
}

namespace {

// Reads only the titles of species 'TIT' that are tied to the note. Comando puts the layout's
// program comment after SELECT.
std::vector<String> SqlTitulos(const Layout& l) {
    return {
        Comando("SELECT", l.programaTitulos) + " TITULO_PAGAR.NUMERO_TITULO,",
        "       TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO, TITULO_PAGAR.VALOR",
        "  FROM TOREL_FIN.TITULO_PAGAR",
        "  JOIN TOREL_FIN.ESPECIE_TITULO",
        "    ON ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO = TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'",
        "   AND TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        // In due order, so the slots of the form read as the instalments run.
        " ORDER BY TITULO_PAGAR.DATA_VENCIMENTO, TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR",
    };
}

// valorUnitario is spliced in as an SQL expression aliased VALOR_UNITARIO, so a layout can pick
// another source column. CODIGO_CLASSIFICACAO is selected only when the layout places it, matching
// the field TCamposItem looks up. DESCRICAO falls back to the material's name when the item has no
// details.
std::vector<String> SqlItens(const Layout& l) {
    String classificacao = l.itens.classificacao > 0 ? ", C.CODIGO_CLASSIFICACAO" : "";
    return {
        Comando("SELECT", l.programaItens) + " I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, " + l.valorUnitario +
            " VALOR_UNITARIO, I.VALOR_TOTAL,",
        "       I.CODIGO_MATERIAL, NVL(I.DETALHES, M.NOME) DESCRICAO, C.CODIGO_NCM, I.CODIGO_SITUACAO_TRIBUTARIA,",
        "       0 DESCONTO, I.ICMS ALIQUOTA_ICMS" + classificacao,
        "  FROM TOREL_MAT.ITEM_ENTRADA I",
        "  JOIN TOREL_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "  LEFT JOIN TOREL_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL",
        " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        " ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA",
    };
}

constexpr const char* kFormatoValor = "###,###,##0.00";
constexpr const char* kFormatoQuantidade = "00#.###";

String Texto(db::TQuery& q, const char* campo) { return q.FieldByName(campo)->AsString(); }
double Numero(db::TQuery& q, const char* campo) { return q.FieldByName(campo)->AsFloat(); }

// The three pieces of `largura` characters of a text.
String Peca(const String& texto, int indice, int largura) { return rtl::Copy(texto, indice * largura + 1, largura); }

}  // namespace

// Imp leaves out entries whose line is 0, so a list may hold fields that the form has no place
// for.
void ImprimeTextos(const Impressao& p, const TTextosPagina& textos) {
    for (const auto& [posicao, texto] : textos) p.Imp(posicao, texto);
}

// Builds the texts without printing them, so a form of several pages can print the same block on
// each page. The mark "XX" is added only when p.imprimeMarca is set, and the nature description is
// cut to 40 characters.
TTextosPagina CabecalhoNota(const Layout& l, Impressao& p) {
    db::TQuery& c = *p.cabecalho;
    TTextosPagina t;
    if (p.imprimeMarca) t.emplace_back(l.marca, "XX");
    t.emplace_back(l.natureza, rtl::Copy(Texto(c, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40));
    // Member pointers pair each layout position with its header column, so one loop reads and
    // places them all in this order.
    const std::pair<TPosicao Layout::*, const char*> campos[] = {
        {&Layout::codigoNatureza, "CODIGO_NATUREZA_OPERACAO"},
        {&Layout::contraparte, "RAZAO_SOCIAL_FORNECEDOR"},
        {&Layout::documento, "CGC_FORNECEDOR"},
        {&Layout::endereco, "ENDERECO_FORNECEDOR"},
        {&Layout::bairro, "BAIRRO_FORNECEDOR"},
        {&Layout::cep, "CEP_FORNECEDOR"},
        {&Layout::cidade, "CIDADE_FORNECEDOR"},
        {&Layout::fone, "FONE_FORNECEDOR"},
        {&Layout::uf, "UF_FORNECEDOR"},
        {&Layout::ie, "IE_FORNECEDOR"},
        {&Layout::emissao, "DATA_EMISSAO"},
        {&Layout::entrada, "DATA_ENTRADA"},
        {&Layout::hora, "HORA_ENTRADA"},
    };
    for (const auto& [posicao, campo] : campos) {
        // HORA_ENTRADA exists in the query only when horaEntrada is set, so the loop skips it
        // otherwise instead of looking up a column that is not there.
        if (posicao == &Layout::hora && !l.horaEntrada) continue;
        const String texto = Texto(c, campo);
        t.emplace_back(l.*posicao, posicao == &Layout::documento ? MascaraDocumento(texto) : texto);
    }
    return t;
}

void ImprimeCabecalho(const Layout& l, Impressao& p) { ImprimeTextos(p, CabecalhoNota(l, p)); }

namespace {

void Extenso(const Layout& l, Impressao& p) {
    if (l.extenso.linha == 0) return;
    extenso::TExtenso componente;
    componente.Valor = p.cabecalho->FieldByName("VALOR_TOTAL")->AsCurrency();
    const String texto = rtl::AnsiUpperCase(componente.Texto());
    p.linha = l.extenso.linha;
    bool primeira = true;
    for (int i = 0; i < l.pecasExtenso; ++i) {
        String peca = Peca(texto, i, 80);
        if (peca.empty()) continue;
        if (!primeira) ++p.linha;
        primeira = false;
        p.Imp({p.linha, l.extenso.coluna}, TiraAcentos(peca));
    }
}

// Number, due date and formatted value, joined by the separator, as the Fluxo and Linha modes
// print them.
String TextoTitulo(db::TQuery& t, const char* separador) {
    return Texto(t, "NUMERO_TITULO") + separador + Texto(t, "DATA_VENCIMENTO") + separador +
           FormataValor(Numero(t, "VALOR"));
}

// Walks every title and counts it. In Slots mode, titles beyond the slot count are skipped: the
// break leaves the switch only, so the loop keeps going. Fluxo starts at inicioTitulos and leaves
// 10 columns after each text. It wraps to column 1 of the next line when a text would pass column
// 146. For example, a 30-character text at column 120 reaches 150, so it prints at column 1 of the
// next line, and the next text starts at column 41.
void Titulos(const Layout& l, Impressao& p, db::TQuery& t) {
    int contador = 0;
    int linha = l.inicioTitulos.linha, coluna = l.inicioTitulos.coluna;
    String juntos;
    for (t.First(); !t.Eof(); t.Next()) {
        ++contador;
        switch (l.titulos) {
            case TTitulos::Slots: {
                if (contador > int(l.slots.size())) break;
                const TSlotTitulo& s = l.slots[size_t(contador - 1)];
                int linhaSlot = s.linha;
                // A slot with no fixed line goes `avanca` lines below the current line, and
                // p.linha keeps that line for the next slot.
                if (linhaSlot == 0) linhaSlot = p.linha += s.avanca;
                p.Imp({linhaSlot, s.numero}, Texto(t, "NUMERO_TITULO"));
                p.Imp({linhaSlot, s.vencimento}, Texto(t, "DATA_VENCIMENTO"));
                p.Imp({linhaSlot, s.valor}, FormataMoeda(Numero(t, "VALOR")));
                break;
            }
            case TTitulos::Fluxo: {
                String texto = TextoTitulo(t, "  ");
                if (rtl::Length(texto) + coluna > 146) {
                    ++linha;
                    coluna = 1;
                }
                p.Imp({linha, coluna}, texto);
                coluna += rtl::Length(texto) + 10;
                break;
            }
            case TTitulos::Linha: juntos += TextoTitulo(t, " - "); break;
            case TTitulos::Nenhum: break;
        }
    }
    // Linha mode prints all the titles in one call, after the loop has joined them.
    if (l.titulos == TTitulos::Linha) p.Imp(l.inicioTitulos, juntos);
    t.Close();
}

}  // namespace

// Looks the fields up by name once, so each item row reads them directly. Classification and
// situation stay null when the layout gives them no column, and ImprimeItem then skips them. The
// numeric formats come from the module constants and the layout's rate format.
TCamposItem::TCamposItem(const Layout& l, db::TQuery& i)
    : codigo(i.FieldByName("CODIGO_MATERIAL")),
      descricao(i.FieldByName("DESCRICAO")),
      classificacao(l.itens.classificacao ? i.FieldByName("CODIGO_CLASSIFICACAO") : nullptr),
      situacao(l.itens.situacao ? i.FieldByName("CODIGO_SITUACAO_TRIBUTARIA") : nullptr),
      unidade(i.FieldByName("UNIDADE_ENTRADA")),
      quantidade(i.FieldByName("QUANTIDADE_UND")),
      unitario(i.FieldByName("VALOR_UNITARIO")),
      total(i.FieldByName("VALOR_TOTAL")),
      aliquota(i.FieldByName("ALIQUOTA_ICMS")),
      formatoQuantidade(kFormatoQuantidade),
      formatoValor(kFormatoValor),
      formatoAliquota(l.itens.formatoAliquota) {}

namespace {

// The server's text of a numeric field's value, where it is the value's own.
bool TextoEnviado(const db::TField& campo, std::string_view& enviado) {
    // True only for float fields whose dataset hands back the server's text of the value.
    return campo.DataType() == db::ftFloat && campo.DataSet() && campo.DataSet()->FieldServerText(campo, enviado);
}

// The value of a number as the server writes one: the double nearest to the
// decimal it writes, as the driver reads it; false for a text of another kind.
bool ValorDoTexto(std::string_view enviado, double& valor) {
    // The parse must use up the whole text. For example, "12.5" gives 12.5 and true, while "12.5x"
    // stops early and gives false.
    const char* fim = enviado.data() + enviado.size();
    const auto [ate, erro] = std::from_chars(enviado.data(), fim, valor);
    return erro == std::errc() && ate == fim;
}

// Whether a numeric field's value is positive, and then TEXTO as
// FormatFloat writes that value with the format: from the server's digits
// where they serve, so that the value is neither converted nor are its
// digits found again. VALOR, when asked, is given the value, positive or not.
bool Positivo(const db::TField& campo, const rtl::NumberFormat& formato, String& texto, double* valor = nullptr) {
    // When VALOR is asked for, it is filled from the server's text if that parses, else from
    // AsFloat. The server's digits are tried first, but never a text that starts with '-'.
    // Otherwise the value must be above 0, so zero, negatives and NaN print nothing. !(v > 0) also
    // catches NaN.
    std::string_view enviado;
    const bool temTexto = TextoEnviado(campo, enviado);
    if (valor && !(temTexto && ValorDoTexto(enviado, *valor))) *valor = campo.AsFloat();
    if (temTexto && !enviado.starts_with('-') && formato.PlainDecimal(enviado, texto)) return true;
    const double v = valor ? *valor : campo.AsFloat();
    if (!(v > 0)) return false;
    texto = rtl::FormatFloat(formato.Text(), v);
    return true;
}

}  // namespace

// Prints on p.linha without advancing it; Corpo moves to the next line before each item. guarda is
// scratch storage for AsStringView, and each view is printed before the next call reuses it. The
// description is cut to 40 characters, and the unit price and total are right-aligned in 10. The
// returned total is the value read even when it was not printed.
double ImprimeItem(const Layout& l, Impressao& p, const TCamposItem& i) {
    const TColunasItem& c = l.itens;
    const int linha = p.linha;
    String guarda;
    p.Imp({linha, c.codigo}, i.codigo->AsStringView(guarda));
    p.Imp({linha, c.descricao}, rtl::CopyView(i.descricao->AsStringView(guarda), 1, 40));
    if (i.classificacao) p.Imp({linha, c.classificacao}, i.classificacao->AsStringView(guarda));
    if (i.situacao) p.Imp({linha, c.situacao}, i.situacao->AsStringView(guarda));
    p.Imp({linha, c.unidade}, i.unidade->AsStringView(guarda));
    String texto;
    if (Positivo(*i.quantidade, i.formatoQuantidade, texto)) p.Imp({linha, c.quantidade}, texto);
    if (Positivo(*i.unitario, i.formatoValor, texto)) p.Imp({linha, c.unitario}, AlinhaDireita(std::move(texto), 10));
    double total = 0;
    if (Positivo(*i.total, i.formatoValor, texto, &total)) p.Imp({linha, c.total}, AlinhaDireita(std::move(texto), 10));
    if (Positivo(*i.aliquota, i.formatoAliquota, texto)) p.Imp({linha, c.aliquota}, texto);
    return total;
}

namespace {

// Tells the user and then aborts silently, so the note gets no number, mark or paper.
[[noreturn]] void Recusa() {
    ui::MessageDlg("A nota possui mais itens que o permitido!", ui::mtInformation, {ui::mbOK}, 0);
    rtl::Abort();
}

// Prints in a fixed order: header, amount in words, payables, then items from the line after
// linhaBaseItens. TCamposItem is built at the first row, so an empty item list never builds it.
// With fixed observation lines, only the items count against the limit, checked before they print.
// Otherwise each non-empty piece adds a line. For example, 19 items plus 2 pieces make 21, over a
// limit of 20, and the note is refused. Refusal comes before the numeracao hook, so a refused note
// takes no number.
void Corpo(const Layout& l, Impressao& p, db::TQuery* titulos) {
    db::TQuery& c = *p.cabecalho;
    ImprimeCabecalho(l, p);
    Extenso(l, p);
    if (titulos) Titulos(l, p, *titulos);

    db::TQuery& itens = *p.itens;
    p.linha = l.linhaBaseItens;
    int contagem = 0;
    std::optional<TCamposItem> campos;  // found at the first item
    for (itens.First(); !itens.Eof(); itens.Next()) {
        ++p.linha;
        ++contagem;
        if (!campos) campos.emplace(l, itens);
        ImprimeItem(l, p, *campos);
    }

    const String observacoes = l.juntaObservacoes ? framework::JuntaLinhas(Texto(c, "OBSERVACOES"))
                                                  : Texto(c, "OBSERVACOES");
    const int w = l.larguraObservacoes;
    if (l.linhaObservacoes > 0) {
        // Fixed lines: the limit counts the items alone.
        if (contagem > l.limite) Recusa();
        for (int i = 0; i < 3; ++i) {
            String peca = Peca(observacoes, i, w);
            p.Imp({l.linhaObservacoes + i, l.colunaObservacoes}, i == 2 ? TiraEspacos(peca) : peca);
        }
    } else {
        // Flowing observations start passoObservacoes lines below the last item.
        p.linha += l.passoObservacoes;
        for (int i = 0; i < 3; ++i) {
            String peca = Peca(observacoes, i, w);
            if (peca.empty()) continue;
            p.Imp({p.linha, l.colunaObservacoes}, peca);
            ++p.linha;
            ++contagem;
        }
        if (contagem > l.limite) Recusa();
    }
    // The note number prints after the hook, so a number the hook takes into p.numero is the one
    // printed in the header and on the stub.
    if (l.numeracao) l.numeracao(p);
    p.Imp(l.numero, FormataNumeroNota(p.numero));
    ImprimeTotais(l, p);
    p.Imp(l.canhotoNumero, FormataNumeroNota(p.numero));
    if (l.blocosMembro) l.blocosMembro(p);
}

}  // namespace

void ImprimeTotais(const Layout& l, Impressao& p) {
    db::TQuery& c = *p.cabecalho;
    p.Imp(l.baseIcms, FormataValor(Numero(c, "BASE_CALCULO_ICMS")));
    p.Imp(l.valorIcms, FormataValor(Numero(c, "VALOR_ICMS")));
    p.Imp(l.zero1, "0,00");
    p.Imp(l.zero2, "0,00");
    p.Imp(l.totalProdutos, FormataMoeda(Numero(c, "TOTAL_PRODUTOS")));
    p.Imp(l.frete, FormataValor(Numero(c, "FRETE")));
    p.Imp(l.zero3, "0,00");
    p.Imp(l.zero4, "0,00");
    p.Imp(l.ipi, FormataValor(Numero(c, "VALOR_IPI")));
    p.Imp(l.totalNota, FormataMoeda(Numero(c, "VALOR_TOTAL")));

    String transportadora = Texto(c, "RAZAO_SOCIAL_TRANSPORTADORA");
    p.Imp(l.transportadora, l.transportadoraSemAcentos ? TiraAcentos(transportadora) : transportadora);
    p.Imp(l.tipoFrete, Texto(c, "TIPO_FRETE"));
    p.Imp(l.placa, Texto(c, "PLACA_CAMINHAO"));
    p.Imp(l.documentoTransportadora, MascaraDocumento(Texto(c, "CGC_TRANSPORTADORA")));
    p.Imp(l.enderecoTransportadora, Texto(c, "ENDERECO_TRANSPORTADORA"));
    p.Imp(l.cidadeTransportadora, Texto(c, "CIDADE_TRANSPORTADORA"));
    p.Imp(l.ufTransportadora, Texto(c, "UF_TRANSPORTADORA"));
    p.Imp(l.ieTransportadora, Texto(c, "IE_TRANSPORTADORA"));

    p.Imp(l.volumes, Texto(c, "QUANTIDADE_VOLUMES"));
    p.Imp(l.especieVolumes, Texto(c, "ESPECIE_VOLUMES"));
    p.Imp(l.pesoBruto, FormataMoeda(Numero(c, "PESO_BRUTO")));
    p.Imp(l.pesoLiquido, FormataMoeda(Numero(c, "PESO_LIQUIDO")));
}

// The first entry must not be null, because its database runs the consistent read; null entries
// after it are skipped. `mais` runs inside the same read, so the layout's extra reads see the same
// state as the queries.
void AbreNota(std::initializer_list<db::TQuery*> consultas, const std::function<void()>& mais) {
    consultas.begin()[0]->Database()->ReadConsistently([&] {
        for (db::TQuery* q : consultas)
            if (q) q->Open();
        if (mais) mais();
    });
}

// The FOR UPDATE row lock is taken when the query opens here. Its owner is null, so the returned
// pointer alone frees the query. An empty result means the note no longer exists.
std::unique_ptr<db::TQuery> NotaTravada(const String& banco, const String& programa, const String& colunas,
                                        double nota) {
    auto q = ConsultaNota(nullptr,
                          {Comando("SELECT", programa) + " " + colunas, "  FROM TOREL_MAT.NOTA_ENTRADA",
                           " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA", "   FOR UPDATE"},
                          nota);
    q->DatabaseName = banco;
    q->Open();
    return q;
}

void NotaExcluida() {
    ui::MessageDlg("A nota de entrada foi excluída por outra estação: nada foi numerado nem impresso.", ui::mtWarning,
                   {ui::mbOK}, 0);
    rtl::Abort();
}

// An anonymous PL/SQL block sets USO_INTERNO to 'I' and commits. The deleted flag is tested only
// after RunCommitted returns, so the dialog and the abort happen outside the unit of work.
void MarcaImpressa(const Layout& l, double nota) {
    auto q = ConsultaNota(nullptr,
                          {"BEGIN", " " + Comando("UPDATE", l.programa) + " TOREL_MAT.NOTA_ENTRADA ",
                           "    SET USO_INTERNO = 'I' ", "  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; ",
                           " COMMIT; ", "END; "},
                          nota);
    bool excluida = false;
    // The row is held from the check to the block's own commit, so the
    // update cannot miss it.
    q->Database()->RunCommitted([&] {
        excluida = NotaTravada(q->DatabaseName, l.programa, "SEQUENCIAL_NOTA_ENTRADA", nota)->IsEmpty();
        if (excluida) return false;
        q->ExecSQL();
        return true;
    });
    if (excluida) NotaExcluida();
}

// Tag records that the set-up dialog was shown: it is set to 1 so later calls on the same printer
// skip the dialog. marcada becomes true only after marca returns, so the message suffix appears
// only when the mark was really stored. `throw;` rethrows the same object, so the appended message
// reaches the caller. Other exceptions abandon the report unchanged.
void FechaRelatorio(charprint::TRDprint* printer, bool setup, const std::function<void()>& marca) {
    bool marcada = false;
    try {
        if (setup && printer->Tag == 0) {
            printer->Setup();
            printer->Tag = 1;
        }
        if (marca) {
            marca();
            marcada = true;
        }
        printer->Fechar();
    } catch (rtl::Exception& e) {
        if (printer->Aberto()) printer->Abortar();
        if (marcada) e.Message += " (a nota de entrada já está marcada como impressa)";
        throw;
    } catch (...) {
        if (printer->Aberto()) printer->Abortar();
        throw;
    }
}

// FechaRelatorio sits outside the try because it abandons the report and rethrows on its own.
void ImprimeEFecha(charprint::TRDprint* printer, bool setup, const std::function<void()>& paginas,
                   const std::function<void()>& marca) {
    try {
        paginas();
    } catch (...) {
        if (printer->Aberto()) printer->Abortar();
        throw;
    }
    FechaRelatorio(printer, setup, marca);
}

// An empty spooler option leaves the printer's own setting untouched.
void ConfiguraPagina(const Layout& l, charprint::TRDprint* printer) {
    printer->FonteTamanhoPadrao = l.pitch;
    printer->TamanhoQteColunas = l.colunas;
    printer->TamanhoQteLinhas = l.linhas;
    printer->TamanhoQteLPP = l.lpp;
    if (l.spooler) printer->UsaGerenciadorImpr = *l.spooler;
}

// The unique_ptr kept in consultas ties the query's life to the TImpressao. The vector moves only
// pointers when it grows, so raw pointers returned earlier stay valid.
db::TQuery* Impressao::NovaConsulta(std::initializer_list<String> linhas, rtl::TComponent* dono) {
    consultas.push_back(Consulta(dono, linhas));
    return consultas.back().get();
}

// A line of 0 or less prints nothing, which is how fields without a place on the form are left
// out.
void Impressao::Imp(const TPosicao& pos, std::string_view texto) const {
    if (pos.linha > 0) printer->ImpF(pos.linha, pos.coluna, texto, pos.estilo);
}

// The queries are built before Abrir. The payables query exists only when the mode is not Nenhum,
// and AbreNota skips the null one. The header query comes first because AbreNota reads the
// database from the first entry. aposCabecalho runs inside the consistent read, and only when the
// header has a row.
void ImprimeNotaEntrada(const Layout& l, rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    Impressao p{owner, printer, nota};
    auto cabecalho = ConsultaNota(owner, SqlCabecalho(l), nota);
    std::unique_ptr<db::TQuery> titulos;
    if (l.titulos != TTitulos::Nenhum) titulos = ConsultaNota(owner, SqlTitulos(l), nota);
    auto itens = ConsultaNota(owner, SqlItens(l), nota);
    p.cabecalho = cabecalho.get();
    p.itens = itens.get();

    try {
        ConfiguraPagina(l, printer);
        printer->Abrir();
        if (l.aposAbrir) l.aposAbrir(p);
        AbreNota({cabecalho.get(), titulos.get(), itens.get()}, [&] {
            if (l.aposCabecalho && !cabecalho->IsEmpty()) l.aposCabecalho(p);
        });
        p.numero = Numero(*cabecalho, "NOTA_ENTRADA");

        // A note that does not exist abandons the report and returns without marking anything.
        if (cabecalho->IsEmpty()) {
            // Nothing to print: the report opened for it goes unprinted.
            printer->Abortar();
            return;
        }
        Corpo(l, p, titulos.get());

        // The mark is stored inside FechaRelatorio, after the set-up dialog and before the report
        // closes.
        printer->NovaPagina();
        FechaRelatorio(printer, true, [&] { MarcaImpressa(l, nota); });
    } catch (...) {
        // A print that ends early abandons its report, so the next one on
        // this printer is not refused.
        if (printer->Aberto()) printer->Abortar();
        throw;
    }
}

// Reads the note's company with its own lowercase parameter. The loop does not break, so with
// duplicate codes the last matching entry wins. A failed read is rethrown unless avisaFalha is
// set; in that case a warning shows, no routine is chosen and the caller's own form prints. An
// empty result also returns. Once a sibling routine has printed, rtl::Abort ends the caller's
// print silently.
void DespachaEmpresa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota,
                     std::initializer_list<std::pair<int, TRotinaImpressao>> destinos,
                     const TConsultaEmpresa& consulta) {
    TRotinaImpressao destino = nullptr;
    try {
        auto q = Consulta(nullptr, {" " + Comando("SELECT", consulta.programa) + " codigo_empresa",
                                    "   FROM torel_mat.nota_entrada", "  WHERE sequencial_nota_entrada = :nota_entrada"});
        q->ParamByName("nota_entrada")->SetAsFloat(nota);
        q->Open();
        if (!q->IsEmpty()) {
            const int empresa = q->FieldByName("codigo_empresa")->AsInteger();
            for (const auto& [codigo, rotina] : destinos)
                if (codigo == empresa) destino = rotina;
        }
    } catch (const rtl::Exception&) {
        if (!consulta.avisaFalha) throw;
        ui::MessageBox("Nota Fiscal não encontrada para impressão.", ".:: Advertência ::.",
                       ui::MB_ICONWARNING | ui::MB_OK);
    }
    if (!destino) return;
    destino(owner, printer, nota);
    rtl::Abort();
}

String FormataValor(double valor) { return rtl::FormatFloat(kFormatoValor, valor); }
String FormataMoeda(double valor) { return AlinhaDireita(FormataValor(valor), 10); }
String FormataQuantidade(double valor) { return rtl::FormatFloat(kFormatoQuantidade, valor); }
// Zero-pads to six digits; for example, 1234 gives "001234".
String FormataNumeroNota(double valor) { return rtl::FormatFloat("000000", valor); }

// The SQL strips punctuation from documents, so only digits arrive here. More than 11 characters
// takes the CNPJ mask, so "12345678000195" gives "12.345.678/0001-95". Anything shorter takes the
// CPF mask, so "12345678901" gives "123.456.789-01".
String MascaraDocumento(const String& d) {
    using rtl::Copy;
    if (rtl::Length(d) > 11)
        return Copy(d, 1, 2) + "." + Copy(d, 3, 3) + "." + Copy(d, 6, 3) + "/" + Copy(d, 9, 4) + "-" + Copy(d, 13, 2);
    return Copy(d, 1, 3) + "." + Copy(d, 4, 3) + "." + Copy(d, 7, 3) + "-" + Copy(d, 10, 2);
}

}  // namespace printing
