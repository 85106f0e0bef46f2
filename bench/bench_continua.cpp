// A continuous entry note of 1,000 items: its pages laid out on the
// character printer and written to a file as text, in the same iterations
// as writing the same pages' text straight to the file. The note's queries
// run once before the timing, so neither side counts them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/pares.h"
#include "printing/U_Impressao_Nota_Entrada_Continua.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Continuo.h"
#include "tests/support/testdb.h"

namespace {

// kNota is the key the INSERT below gives the note (900), and kItens matches its 1000 generated
// items. kItens also scales the items-processed counter.
constexpr int kNota = 900, kItens = 1000;

// Seeds note 900 and its items once per process. The static flag makes every later call return at
// once, so each Consultas after the first reuses the same rows.
void Nota() {
    static bool feita = false;
    if (feita) return;
    feita = true;
    auto& db = testsupport::TestDatabase::Get();
    db.LoadDemoData();
    // Item keys run from 900001 to 901000. The quantity 10 + n % 7 stays between 10 and 16: for
    // example, n = 3 gives 13 KG and a total of 13 * 20.5 = 266.5.
    db.Exec(R"SQL(
INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       codigo_cliente, sequencial_categoria_entrada, sequencial_transportadora, codigo_natureza_operacao,
       data_emissao, data_entrada, total_produtos, valor_total, frete, despesas_acessorias, descontos, observacoes,
       especie_volumes, peso_bruto, peso_liquido, origem)
VALUES (900, 1, 9000, '1', 'NFE', 1, 4, 1, '5.101', '2025-04-15', '2025-04-16 08:30:00', 1, 1, 0, 0, 0,
        'Devolução da carga inteira.', 'CAIXAS', 1, 1, 'C');
INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_total, detalhes, codigo_situacao_tributaria, icms)
SELECT 900000 + n, 900, 1001, 10 + n % 7, 'KG', 20.5, (10 + n % 7) * 20.5, 'PICANHA BOVINA - LOTE ' || n, '000', 12
  FROM generate_series(1, 1000) n;
)SQL");
}

// Each instance gets its own path from the process id and a process-wide counter, so arquivo and
// direto in one run end in _0 and _1. The destructor removes the file.
struct Arquivo {
    inline static int feitos = 0;
    std::string caminho = "/tmp/bench_continua_" + std::to_string(::getpid()) + "_" + std::to_string(feitos++) + ".txt";
    ~Arquivo() { std::remove(caminho.c_str()); }
    void Escreve(const std::string& texto) const {
        // "wb" truncates the file, so each call replaces the file's text instead of appending to
        // it. Both sides of the pair rewrite the whole text on every iteration.
        FILE* f = std::fopen(caminho.c_str(), "wb");
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
    }
};

// The note's queries, opened once.
struct Consultas {
    testsupport::TestConnection conexao;
    std::unique_ptr<db::TQuery> cabecalho, itens;
    // conexao is built before this body runs, so a connection exists when the queries are made.
    // Nota must run first because both queries select note kNota. Opening the queries here keeps
    // their cost out of every timed Imprime.
    Consultas() {
        Nota();
        const auto& forma = printing::FormaVelmoraContinuo();
        cabecalho = printing::ConsultaNota(nullptr, printing::SqlCabecalho(forma.layout), kNota);
        itens = printing::ConsultaNota(nullptr, printing::SqlItensContinua(forma), kNota);
        cabecalho->Open();
        itens->Open();
    }
};

// Lays the note's pages out on the printer and closes its report.
void Imprime(Consultas& q, charprint::TRDprint& printer) {
    const auto& forma = printing::FormaVelmoraContinuo();
    // The page set-up comes before Abrir, so the report opens with the note layout's page.
    printing::ConfiguraPagina(forma.layout, &printer);
    printer.Abrir();
    // The print reads the two already-open queries through these pointers. It runs against
    // whatever row position the previous print left them in.
    printing::TLayoutNotaEntrada::TImpressao p{nullptr, &printer, kNota};
    p.cabecalho = q.cabecalho.get();
    p.itens = q.itens.get();
    printing::ImprimePaginasContinuas(forma, p);
    printer.Fechar();
}

// Every closed report goes to `destino` while it lives.
struct Destino {
    // The constructor saves the current Print hook, and the destructor puts it back. Nested
    // instances therefore unwind in order: leaving the inner block restores the outer hook.
    decltype(charprint::TRDprint::Print) antes = charprint::TRDprint::Print;
    explicit Destino(decltype(charprint::TRDprint::Print) destino) { charprint::TRDprint::Print = std::move(destino); }
    ~Destino() { charprint::TRDprint::Print = antes; }
};

void BM_Continua1000BesideItsText(benchmark::State& state) {
    Consultas q;
    Arquivo arquivo, direto;
    charprint::TRDprint printer;
    printer.Tag = 1;  // no set-up dialog
    int paginas = 0;
    std::string texto;
    // During the timed loop, each closed report records its page count and writes its text to
    // arquivo. That write is part of the subject's time.
    Destino destino([&](charprint::TRDprint&, const charprint::TRelatorio& r) {
        paginas = r.paginas;
        arquivo.Escreve(r.Texto());
    });
    {
        // The untimed first print only captures the report text for the paired side. When this
        // block ends, the guard's destructor reinstates the file-writing hook above.
        Destino guarda([&](charprint::TRDprint&, const charprint::TRelatorio& r) { texto = r.Texto(); });
        Imprime(q, printer);
    }
    bench::Par par;
    for (auto _ : state) {
        // In each iteration the subject runs first, and then the paired side writes the same bytes
        // straight to a file.
        par.Sujeito([&] { Imprime(q, printer); });
        par.Pareado([&] { direto.Escreve(texto); });
    }
    par.Relata(state, "nota", "texto", {0, 3});
    // paginas comes from the last print's report. The bytes counter is the length of the captured
    // text.
    state.counters["pages"] = paginas;
    state.counters["bytes"] = double(texto.size());
    // With the fixed 50 iterations, this reports 50 * 1000 = 50,000 items.
    state.SetItemsProcessed(state.iterations() * kItens);
}

}  // namespace

// Real time is used because the file writes and any waits on the database happen outside this
// thread's CPU time.
BENCHMARK(BM_Continua1000BesideItsText)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK_MAIN();
