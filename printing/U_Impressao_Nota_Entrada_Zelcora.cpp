#include "printing/U_Impressao_Nota_Entrada_Zelcora.h"

#include "printing/U_FuncoesTexto.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Transporte.h"

namespace printing {

namespace {

using Impressao = TLayoutNotaEntrada::TImpressao;

const char* const kPrograma = "/*PRG #8153*/";
constexpr int kLinhaBens = 26, kLinhaServicos = 42;

TLayoutNotaEntrada Zelcora() {
    TLayoutNotaEntrada l;
    l.programa = l.programaItens = kPrograma;
    l.titulos = TTitulos::Nenhum;
    l.linhas = 88, l.colunas = 166, l.lpp = charprint::Oito, l.pitch = charprint::S12cpp, l.spooler = true;

    l.marca = {4, 74};
    l.numero = {3, 86};
    l.natureza = {11, 1}, l.codigoNatureza = {11, 33};
    l.contraparte = {14, 2}, l.documento = {14, 63}, l.emissao = {14, 86};
    l.endereco = {16, 2}, l.bairro = {16, 49}, l.cep = {16, 73}, l.entrada = {16, 86};
    l.cidade = {18, 2}, l.fone = {18, 45}, l.uf = {18, 59}, l.ie = {18, 63};

    l.baseIcms = {58, 8}, l.valorIcms = {58, 24}, l.zero1 = {58, 50}, l.zero2 = {58, 70}, l.totalProdutos = {58, 82};
    l.frete = {60, 8}, l.zero3 = {60, 24}, l.ipi = {60, 70}, l.totalNota = {60, 82};
    l.transportadora = {63, 4}, l.tipoFrete = {63, 56}, l.documentoTransportadora = {63, 75};
    l.enderecoTransportadora = {65, 4}, l.cidadeTransportadora = {65, 48}, l.ufTransportadora = {65, 70},
    l.ieTransportadora = {65, 75};
    l.volumes = {67, 10}, l.especieVolumes = {67, 20}, l.pesoBruto = {67, 72}, l.pesoLiquido = {67, 85};
    return l;
}

TAreaTransporte Area(int primeiraLinha) {
    return {.aTransportar = {"A TRANSPORTAR....    ", "##,###,##0.00", 28},
            .deTransporte = {"DE TRANSPORTE ..... ", "###,###,##0.00", 2},
            .primeiraLinha = primeiraLinha,
            .somentePositivo = true};
}

std::vector<TMascara> Mascaras(bool servicos) {
    const String seis = "******";
    std::vector<TMascara> m;
    if (servicos) m = {{53, 86, seis}, {48, 86, seis}};
    for (int linha : {58, 60})
        for (int coluna : {8, 24, 50, 70, 82}) m.push_back({linha, coluna, seis});
    m.insert(m.end(), {{63, 4, "****************"}, {63, 56, "*"}, {63, 60, "********"}, {63, 75, "********"},
                       {65, 4, "****************"}, {65, 48, "****************"}, {65, 70, "**"},
                       {65, 75, "*********"}, {67, 10, "***"}, {67, 20, "*****"}, {67, 72, "*******"},
                       {67, 85, "*******"}});
    return m;
}

std::vector<String> SqlItens(bool servicos) {
    return SqlItensComClassificacao(
        {
            Comando("SELECT", kPrograma) + " I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
            "       I.VALOR_TOTAL, M.CODIGO_MATERIAL, M.TIPO_MATERIAL,",
            servicos ? String("       M.NOME DESCRICAO,") : String("       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,"),
            "       C.CODIGO_NCM, C.CODIGO_CLASSIFICACAO, I.CODIGO_SITUACAO_TRIBUTARIA, 0 DESCONTO, I.ICMS ALIQUOTA_ICMS",
        },
        servicos ? "   AND M.TIPO_MATERIAL = 'S'" : "   AND M.TIPO_MATERIAL IN ('P', 'M')");
}

// A field of a goods or services line right-aligned in w columns: blanks in
// front, the text untrimmed and whole when longer.
String Direita(const String& texto, int w) { return ReplicaCaractere(" ", w - rtl::Length(texto)) + texto; }

// The fields of a goods or services line, found once for all the rows.
struct CamposLinha {
    explicit CamposLinha(db::TQuery& q)
        : codigo(q.FieldByName("CODIGO_MATERIAL")),
          descricao(q.FieldByName("DESCRICAO")),
          situacao(q.FieldByName("CODIGO_SITUACAO_TRIBUTARIA")),
          unidade(q.FieldByName("UNIDADE_ENTRADA")),
          quantidade(q.FieldByName("QUANTIDADE_UND")),
          unitario(q.FieldByName("VALOR_UNITARIO")),
          total(q.FieldByName("VALOR_TOTAL")),
          aliquota(q.FieldByName("ALIQUOTA_ICMS")) {}
    db::TField *codigo, *descricao, *situacao, *unidade, *quantidade, *unitario, *total, *aliquota;
};

String Numero(const db::TField* f, const char* formato, int w) { return Direita(rtl::FormatFloat(formato, f->AsFloat()), w); }

bool Positivo(const db::TField* f) { return f->AsFloat() > 0; }

void LinhaBem(charprint::TRDprint& pr, int linha, const CamposLinha& q) {
    pr.Imp(linha, 1, Direita(q.codigo->AsString(), 5));
    pr.Imp(linha, 11, rtl::Copy(q.descricao->AsString(), 1, 28));
    pr.Imp(linha, 57, q.situacao->AsString());
    pr.Imp(linha, 62, q.unidade->AsString());
    if (Positivo(q.quantidade)) pr.Imp(linha, 65, Numero(q.quantidade, "#,##0.00", 7));
    if (Positivo(q.unitario)) pr.Imp(linha, 74, Numero(q.unitario, "###,###,##0.00", 7));
    if (Positivo(q.total)) pr.Imp(linha, 84, Numero(q.total, "###,###,##0.00", 10));
    if (Positivo(q.aliquota)) pr.Imp(linha, 95, rtl::FormatFloat("#0", q.aliquota->AsFloat()));
}

void LinhaServico(charprint::TRDprint& pr, int linha, const CamposLinha& q) {
    pr.Imp(linha, 5, rtl::Copy(q.descricao->AsString(), 1, 28));
    if (Positivo(q.quantidade)) pr.Imp(linha, 50, Numero(q.quantidade, "#,##0.00", 7));
    if (Positivo(q.unitario)) pr.Imp(linha, 65, Numero(q.unitario, "###,###,##0.00", 7));
    if (Positivo(q.total)) pr.Imp(linha, 74, Numero(q.total, "###,###,##0.00", 10));
}

int Conta(db::TQuery& q) {
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) ++n;
    q.First();
    return n;
}

// The service tax credited on the note.
std::vector<String> SqlIss() {
    return {Comando("SELECT", kPrograma) + " SUM(NVL(T.IMPOSTO_CREDITADO,0)) VALOR_ISS",
            "  FROM TOREL_MAT.TRIBUTACAO_ENTRADA T", " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
            "   AND T.CODIGO_TIPO_IMPOSTO = 11"};
}

// Lays out the pages of the note of the header's current row.
void Paginas(const TLayoutNotaEntrada& l, Impressao& p, db::TQuery& bens, db::TQuery& servicos, db::TQuery& iss) {
    charprint::TRDprint& pr = *p.printer;
    db::TQuery& c = *p.cabecalho;
    // The page header, read once for all the pages.
    TTextosPagina textosCabecalho = CabecalhoNota(l, p);
    textosCabecalho.emplace_back(l.numero, FormataNumeroNota(c.FieldByName("NOTA_ENTRADA")->AsFloat()));
    auto cabecalho = [&] { ImprimeTextos(p, textosCabecalho); };
    cabecalho();

    const CamposLinha camposBens(bens), camposServicos(servicos);
    int bensRestantes = Conta(bens), servicosRestantes = Conta(servicos);
    const bool temServicos = servicosRestantes > 0;
    const std::vector<TMascara> mascaras = Mascaras(temServicos);
    const double numero = c.FieldByName("NOTA_ENTRADA")->AsFloat();
    // The foot of a continued page: the number as it stands, its last six digits.
    auto rodape = [&] {
        String texto = rtl::FloatToStr(numero);
        if (rtl::Length(texto) > 6) texto = rtl::Copy(texto, rtl::Length(texto) - 5, 6);
        pr.Imp(84, 87, texto);
    };

    int linhaBens = kLinhaBens, linhaServicos = kLinhaServicos;
    int bensNaPagina = 0;
    const TAreaTransporte areaBens = Area(kLinhaBens), areaServicos = Area(kLinhaServicos);
    TAreaEmCurso areas[] = {{areaBens, linhaBens}, {areaServicos, linhaServicos}};
    TAreaEmCurso& totalBens = areas[0];
    TAreaEmCurso& totalServicos = areas[1];

    while (!bens.Eof() || !servicos.Eof()) {
        // Goods step: the last goods row waits while more than 12 services
        // are still to print, so it ends on the page of the last services.
        bool bemImpresso = false;
        if (!bens.Eof() && (bensRestantes > 1 || servicosRestantes <= 12)) {
            totalBens.total += camposBens.total->AsFloat();
            LinhaBem(pr, linhaBens++, camposBens);
            ++bensNaPagina;
            bens.Next();
            --bensRestantes;
            bemImpresso = true;
        }
        // Services step: once the goods are done or ten goods fill the page,
        // and also when the goods could not move on (the last goods row
        // waiting for more services than one page takes), so the services
        // page out 13 at a time and the note always ends.
        bool quebra = false;
        if (bens.Eof() || bensNaPagina >= 10 || !bemImpresso) {
            for (int naPagina = 0; !servicos.Eof() && naPagina <= 12; ++naPagina) {
                // The last service waits for the goods.
                if (!bens.Eof() && servicosRestantes == 1) break;
                totalServicos.total += camposServicos.total->AsFloat();
                LinhaServico(pr, linhaServicos++, camposServicos);
                servicos.Next();
                --servicosRestantes;
            }
            quebra = !bens.Eof() || !servicos.Eof();
        }
        if (quebra) {
            TransportaPagina(pr, areas, mascaras, rodape, cabecalho);
            // A new page counts its goods afresh, the brought-forward line among them.
            bensNaPagina = totalBens.transportou ? 1 : 0;
        }
    }

    // The stored lines below the goods; what does not fit above the
    // services area is left out.
    rtl::TStringList observacoes;
    observacoes.SetText(c.FieldByName("OBSERVACOES")->AsString());
    for (int i = 0; i < observacoes.Count() && kLinhaBens + bensNaPagina + i < kLinhaServicos; ++i)
        pr.Imp(kLinhaBens + bensNaPagina + i, 2, observacoes[i]);

    if (temServicos) {
        // The services' total is the sum of the service lines printed above it.
        pr.Imp(53, 84, FormataMoeda(totalServicos.total));
        pr.Imp(48, 84, FormataMoeda(iss.FieldByName("VALOR_ISS")->AsFloat()));
    }

    ImprimeTotais(l, p);
    pr.Imp(84, 87, FormataNumeroNota(numero));
}

}  // namespace

void imprime_nota_entrada_zelcora(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TLayoutNotaEntrada layout = Zelcora();
    Impressao p{owner, printer, nota};
    auto cabecalho = ConsultaNota(owner, SqlCabecalho(layout), nota);
    auto bens = ConsultaNota(owner, SqlItens(false), nota);
    auto servicos = ConsultaNota(owner, SqlItens(true), nota);
    auto iss = ConsultaNota(nullptr, SqlIss(), nota);
    p.cabecalho = cabecalho.get();
    bool impressa = false;
    ImprimeEFecha(printer, false, [&] {
        AbreNota({cabecalho.get(), bens.get(), servicos.get(), iss.get()});
        ConfiguraPagina(layout, printer);
        printer->OpcoesPreview.Preview = true;
        printer->Abrir();
        for (cabecalho->First(); !cabecalho->Eof();) {
            Paginas(layout, p, *bens, *servicos, *iss);
            cabecalho->Next();
            impressa = true;
        }
    }, [&] {
        if (impressa) MarcaImpressa(layout, nota);
    });
}

}  // namespace printing
