#pragma once
// What the entry-note layout tests share: the registers of the test
// database, notes made to measure, a printer that catches its pages and
// set-up dialogs, and the expected pages of tests/printing/golden.

#include <functional>
#include <string>
#include <vector>

#include "platform/charprint/rdprint.h"

namespace layouttest {

using charprint::TRDprint;

extern const char* const kObservacoes;

// The registers every note refers to; once per test program.
void Cadastros();

// A note with its items, titles and observations. Cliente: the
// counterpart is the client (returns), else the supplier of the farm. Test
// item n is material 3000 + n ("MATERIAL DE TESTE nn", n units); service
// n is material 3100 + n ("SERVIÇO DE TESTE nn").
struct Nota {
    int chave;
    int empresa = 1;
    bool cliente = false;
    int itens = -1;       // -1: the fixture's four mixed items; otherwise that many test items
    int titulos = 6;
    const char* observacoes = kObservacoes;
    int numero = 4521;
    const char* usoInterno = "NULL";
    const char* transportadora = "1";  // "NULL": the note has no carrier
    const char* valorUnitario = "2.5";  // of the test items; item n is worth n times it
    int servicos = 0;                   // services: service n of quantity 1 worth n * 10
    const char* iss = nullptr;          // the service tax credited, when the note has a row of it

    void Grava() const;
    std::string Sql() const;  // the statements that write it
    static std::string Escapa(const std::string& t);
};

// Catches what the printer shows and prints, and the set-up dialogs.
struct Impressora {
    TRDprint printer;
    std::vector<std::string> paginas, erros;
    std::vector<std::string> previstas;  // those of paginas that the preview showed
    int setups = 0;
    bool aceitaSetup = true;
    std::function<void()> noSetup;  // what happens while the set-up dialog is open
    std::function<void()> aoImprimir;  // what happens as the pages go to paper or preview
    decltype(TRDprint::SetupDialog) savedSetup = TRDprint::SetupDialog;
    decltype(TRDprint::ShowPreview) savedPreview = TRDprint::ShowPreview;
    decltype(TRDprint::Print) savedPrint = TRDprint::Print;

    Impressora() {
        printer.OnErrorEvent = [this](TRDprint*, const rtl::String& m) { erros.push_back(m); };
        TRDprint::SetupDialog = [this](TRDprint&) {
            ++setups;
            if (noSetup) noSetup();
            return aceitaSetup;
        };
        TRDprint::Print = [this](TRDprint&, const charprint::TRelatorio& r) {
            if (aoImprimir) aoImprimir();
            paginas.push_back(r.Texto());
        };
        TRDprint::ShowPreview = [this](TRDprint&, const charprint::TRelatorio& r) {
            if (aoImprimir) aoImprimir();
            paginas.push_back(r.Texto());
            previstas.push_back(r.Texto());
        };
    }
    ~Impressora() {
        TRDprint::SetupDialog = savedSetup;
        TRDprint::ShowPreview = savedPreview;
        TRDprint::Print = savedPrint;
    }
};

// The expected page of a layout; TOREL_GOLDEN_UPDATE=1 writes it instead
// (to be checked by hand against the form's positions).
void ComparaComGolden(const std::string& nome, const std::string& pagina);

// The first line (1-based) of the page that holds the text; 0 when none.
int LinhaDe(const std::string& pagina, const std::string& texto);

// A column of a note's row, as text ("" for NULL).
std::string ColunaDaNota(int chave, const std::string& coluna);

// The statements with which another station deletes the note and all that
// refers to it (items, their movements, titles, taxes).
std::string SqlExcluiNota(int chave);

}  // namespace layouttest
