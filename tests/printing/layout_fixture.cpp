/*
 * Writes the rows that the entry-note layout tests print from, and offers helpers to read, compare
 * and delete them. Cadastros loads the shared registers, which the notes refer to: supplier 1,
 * client 1, farm 1, carrier 1 and the companies. Nota::Sql turns a note's fields into INSERT
 * statements for the note, its items, services, taxes and titles, all keyed from chave, and Grava
 * runs them. ComparaComGolden checks a caught page against its expected file, LinhaDe finds text
 * on a page, ColunaDaNota reads one column of a note, and SqlExcluiNota builds the deletes that
 * another station issues.
 */
#include "tests/printing/layout_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/testdb.h"

namespace layouttest {

using testsupport::TestDatabase;

// Three lines joined by newlines, which Escapa turns into \n escapes inside the E'' literal of
// Sql.
const char* const kObservacoes =
    "Nota referente à compra conforme pedido nº 2025/0417.\n"
    "Mercadoria conferida na recepção por João Araújo.\n"
    "Pagamento em seis parcelas mensais.";

void Cadastros() {
    static bool feito = false;
    if (feito) return;
    // feito is set before the statements run, so a failing batch is not retried by later calls in
    // the same process.
    feito = true;
    // Among the rows are companies 1, 3, 4 and 5, and entities 1 and 2 as suppliers 1 and 2 with
    // entity 3 as client 1. Materials 3001 to 3040 serve as test items and 3101 to 3130 as
    // services, so test materials exist for n up to 40 and services up to 30. Materials 2001 to
    // 2004 back the four fixed items, and parameter rows exist only for companies 1 and 3.
    TestDatabase::Get().Exec(R"SQL(
INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES
  (1, 'Frigorífico Serra do Cedro Ltda'), (3, 'Frigorífico Dovrel São João Ltda'),
  (4, 'Olvena Carnes Ltda'), (5, 'Umbrosa Alimentos Ltda');
INSERT INTO torel_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, rg_inscricao,
       endereco, numero, bairro, cep, cidade, uf, fone) VALUES
  (1, 101, 'Agropecuária São Tomé Ltda', 'J', '48.201.937/0001-51', '283.114.905.117',
   'Rodovia MT-130, Km 42', 's/n', 'Zona Rural', '78750-000', 'Rondonópolis', 'MT', '(66) 3421-8870'),
  (2, 102, 'José Aparecido Moréira', 'F', '318.204.576-80', '13.482.077-2',
   'Rua Sete de Setembro', '45', 'Centro', '78780-000', 'Alto Garças', 'MT', '(66) 99614-2203'),
  (3, 103, 'Açougue e Mercearia Irmãos Araújo Ltda', 'J', '30.571.826/0001-71', '131.662.480.111',
   'Avenida Brasil', '1580', 'Jardim Paraíso', '78098-400', 'Cuiabá', 'MT', '(65) 3317-4455');
INSERT INTO torel_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (1, 1), (2, 2);
INSERT INTO torel_fin.cliente (codigo_cliente, id_entidade) VALUES (1, 3);
INSERT INTO torel_fin.cidade (id_cidade, nome, uf) VALUES (1, 'Poconé', 'MT');
INSERT INTO torel_fin.cep (cep, codigo_cidade) VALUES ('78175-000', 1);
INSERT INTO torel_pec.propriedade_rural (id_propriedade_rural, descricao, inscricao_produtor, bairro, cep) VALUES
  (1, 'Fazenda Santa Luzia do Bugio', '13.998.441-0', 'Zona Rural', '78175-000');
INSERT INTO torel_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual,
       endereco, numero, bairro, cidade, uf, placa_veiculo) VALUES
  (1, 'Transportes Rodoviários Guaporé Ltda', '11222333000181', '132.456.789.110', 'Rua dos Caminhoneiros',
   '300', 'Distrito Industrial', 'Várzea Grande', 'MT', 'QBA-1C23');
INSERT INTO torel_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) VALUES
  ('1.101', 'Compra para industrialização', NULL),
  ('1.201', 'Devolução de venda de produção do estabelecimento', NULL),
  ('5.101', 'Venda de produção do estabelecimento', '1.201');
INSERT INTO torel_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete, devolucao) VALUES
  (1, 'COMPRA DE INSUMOS', 'N', 'N'), (4, 'DEVOLUÇÃO DE CLIENTE', 'N', 'S');
INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm) VALUES
  (1, '0102', '01022990'), (2, '3923', '39232190');
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, id_classificacao_fiscal)
SELECT 3000 + n, 'MATERIAL DE TESTE ' || lpad(n::text, 2, '0'), 'UN', 'M', 2 FROM generate_series(1, 40) n;
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, id_classificacao_fiscal)
SELECT 3100 + n, 'SERVIÇO DE TESTE ' || lpad(n::text, 2, '0'), 'UN', 'S', NULL FROM generate_series(1, 30) n;
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, id_classificacao_fiscal)
VALUES (2001, 'BOI GORDO - PESO VIVO', 'KG', 'M', 1), (2002, 'CONDIMENTO ÁCIDO CÍTRICO', 'KG', 'M', NULL),
       (2003, 'ETIQUETA ADESIVA TÉRMICA', 'RL', 'M', 2), (2004, 'CAIXA DE PAPELÃO Nº 4', 'UN', 'M', 2);
INSERT INTO torel_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
  (1, 'TIT', 'Título'), (2, 'ADT', 'Adiantamento');
INSERT INTO torel_ven.parametros (codigo_empresa, especie, serie, controla_numeracao_nota, imprime_tipo_nota) VALUES
  (1, 'NF', '1', 0, 2), (3, 'NF', '2', 1, 1);
)SQL");
}

std::string Nota::Sql() const {
    std::ostringstream s;
    // The four values after the species fill supplier, client, category and farm. A client's note
    // gets no supplier, client 1, category 4 and no farm. A supplier's note gets supplier 1, no
    // client, category 1 and farm 1. transportadora and usoInterno go in as written, so they must
    // be SQL text such as "1", "NULL" or "'I'". A null observacoes writes NULL, while "" writes an
    // empty string.
    s << "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,"
         " codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, id_propriedade_rural,"
         " sequencial_transportadora, codigo_natureza_operacao, data_emissao, data_entrada, total_produtos,"
         " valor_total, frete, despesas_acessorias, descontos, observacoes, uso_interno, placa_veiculo,"
         " especie_volumes, peso_bruto, peso_liquido, origem) VALUES ("
      << chave << ", " << empresa << ", " << numero << ", '1', 'NF', "
      << (cliente ? "NULL, 1, 4, NULL, " : "1, NULL, 1, 1, ") << transportadora
      << (cliente ? ", '5.101'" : ", '1.101'")
      << ", '2025-04-01', '2025-04-02 08:15:00', 97785.43, 197785.43, 150, 0, 0, "
      << (observacoes ? "E'" + Escapa(observacoes) + "'" : std::string("NULL")) << ", " << usoInterno
      << ", 'NJX-7C40', 'CAIXAS', 1280.5, 1195, 'C');\n";
    // With itens at -1, the four fixed items are written with keys chave*100+1 to chave*100+4. A
    // positive count writes that many test items, and zero writes no item rows.
    if (itens < 0) {
        s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
             " quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,"
             " codigo_situacao_tributaria, icms, ipi) VALUES "
          << "(" << chave * 100 + 1 << ", " << chave << ", 2001, 9540, 'KG', 10.25, 10.2, 97785, "
          << "'18 BOVINOS MACHOS - PESO VIVO', '051', 0, NULL),"
          << "(" << chave * 100 + 2 << ", " << chave << ", 2002, 12.5, 'KG', 18.9, 18.9, 236.25, NULL, '000', 18, NULL),"
          << "(" << chave * 100 + 3 << ", " << chave << ", 2003, 40, 'RL', 62.5, 62.5, 2500, NULL, '000', 12, 5),"
          << "(" << chave * 100 + 4 << ", " << chave << ", 2004, 0, 'UN', 0, 0, 0, NULL, '090', 0, NULL);\n";
    } else if (itens > 0) {
        // Test item n is material 3000+n, with quantity n, unit price valorUnitario and total n
        // times that price. For example, chave 101, itens 3 and "2.5" give keys 10101 to 10103
        // with totals 2.5, 5 and 7.5.
        s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
             " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
             " SELECT "
          << chave * 100 << " + n, " << chave << ", 3000 + n, n, 'UN', " << valorUnitario << ", n * "
          << valorUnitario << ", '000', 12 FROM generate_series(1, " << itens << ") n;\n";
    }
    // Service n is keyed chave*100+50+n and is material 3100+n, with quantity 1 and a value of
    // n*10. With servicos 2, keys are 10151 and 10152 for chave 101, and service 2 is worth 20.
    if (servicos > 0)
        s << "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
             " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
             " SELECT "
          << chave * 100 + 50 << " + n, " << chave << ", 3100 + n, 1, 'UN', n * 10, n * 10, '000', 0"
          << " FROM generate_series(1, " << servicos << ") n;\n";
    if (iss)
        s << "INSERT INTO torel_mat.tributacao_entrada VALUES (" << chave << ", " << chave << ", 11, " << iss << "), ("
          << chave + 500000 << ", " << chave << ", 3, 999);\n";
    if (titulos > 0)
        s << "INSERT INTO torel_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada,"
             " sequencial_especie_titulo, numero_titulo, data_vencimento, valor) SELECT "
          << chave * 100 << " + n, " << chave << ", 1, '" << numero << "/' || n,"
          << " timestamp '2025-04-01' + n * interval '30 days', 16297.57 FROM generate_series(1, " << titulos
          << ") n;\n"
          // A title of another kind is no payable of the note.
          << "INSERT INTO torel_fin.titulo_pagar VALUES (" << chave * 100 + 99 << ", " << chave
          << ", 2, 'ADT-1', '2025-03-01', 500);\n";
    return s.str();
}

void Nota::Grava() const { TestDatabase::Get().Exec(Sql()); }

// Only two characters change. A newline becomes a backslash followed by n, which the E'' literal
// in Sql reads back as a newline, and a single quote is doubled, so "it's" becomes "it''s".
std::string Nota::Escapa(const std::string& t) {
    std::string out;
    for (char c : t) {
        if (c == '\n') out += "\\n";
        else if (c == '\'') out += "''";
        else out += c;
    }
    return out;
}

namespace {

// TOREL_GOLDEN_DIR is set by the build; nome "x" maps to the file x.txt in that directory.
std::string Golden(const std::string& nome) { return std::string(TOREL_GOLDEN_DIR) + "/" + nome + ".txt"; }

}  // namespace

void ComparaComGolden(const std::string& nome, const std::string& pagina) {
    // Only the exact value "1" switches to writing. The page is then saved as the expected file
    // and nothing is compared, so the call passes whatever the page holds.
    if (const char* u = std::getenv("TOREL_GOLDEN_UPDATE"); u && std::string(u) == "1") {
        std::ofstream(Golden(nome), std::ios::binary) << pagina;
        return;
    }
    std::ifstream in(Golden(nome), std::ios::binary);
    // An ASSERT inside this void function returns only from this function, so the calling test
    // records the failure and goes on.
    ASSERT_TRUE(in) << Golden(nome);
    std::stringstream esperado;
    // Reading in binary keeps every byte, carriage returns included, so pages are compared byte
    // for byte.
    esperado << in.rdbuf();
    EXPECT_EQ(pagina, esperado.str()) << nome;
}


int LinhaDe(const std::string& pagina, const std::string& texto) {
    std::istringstream in(pagina);
    std::string l;
    // A line matches when it contains the text anywhere. For example, on the page "a\nxb\n",
    // LinhaDe(p, "b") is 2.
    for (int n = 1; std::getline(in, l); ++n)
        if (l.find(texto) != std::string::npos) return n;
    return 0;
}


std::string ColunaDaNota(int chave, const std::string& coluna) {
    // The column text is placed into the statement as it is given, so any SQL expression over the
    // note's row works.
    return TestDatabase::Get().Scalar("SELECT " + coluna + " FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = " +
                                      std::to_string(chave));
}

std::string SqlExcluiNota(int chave) {
    // nota ends in ';'. The subquery uses it without that last character so its parenthesis can
    // close inside the first statement.
    const std::string nota = " WHERE sequencial_nota_entrada = " + std::to_string(chave) + ";";
    // Stock movements of the note's items go first, then taxes, titles, items and finally the
    // note, so each row is removed before the rows it refers to.
    return "DELETE FROM torel_mat.conta_corrente_estoque WHERE sequencial_item_entrada IN"
           " (SELECT sequencial_item_entrada FROM torel_mat.item_entrada" + nota.substr(0, nota.size() - 1) + ");"
           "DELETE FROM torel_mat.tributacao_entrada" + nota + "DELETE FROM torel_fin.titulo_pagar" + nota +
           "DELETE FROM torel_mat.item_entrada" + nota + "DELETE FROM torel_mat.nota_entrada" + nota;
}

}  // namespace layouttest
