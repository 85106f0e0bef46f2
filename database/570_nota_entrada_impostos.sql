-- Nature of operation and taxes of an entry note (TOREL_MAT), as the note
-- print layouts show them. Each takes the note's key. The amounts come from
-- the note's items: an item is taxed by ICMS when its ICMS rate is above
-- zero. A note without items gives zero amounts; an unknown note, too.

-- The note's nature of operation: the note's own, or else that of its item
-- of greatest value (the lowest item key among equals).
CREATE OR REPLACE FUNCTION torel_mat.f_natureza_operacao(p_sequencial_nota_entrada numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT coalesce(
           (SELECT n.codigo_natureza_operacao
              FROM torel_mat.nota_entrada n
             WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada),
           (SELECT i.codigo_natureza_operacao
              FROM torel_mat.item_entrada i
             WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
               AND i.codigo_natureza_operacao IS NOT NULL
             ORDER BY i.valor_total DESC NULLS LAST, i.sequencial_item_entrada
             LIMIT 1))
$$;

-- The nature whose name the note prints: for a note of a return category
-- (categoria_nota_entrada.devolucao = 'S'), the return nature that its
-- nature names, when it names one; otherwise the note's nature itself.
CREATE OR REPLACE FUNCTION torel_mat.natureza_devolucao(p_sequencial_nota_entrada numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT coalesce(
           (SELECT nat.codigo_natureza_devolucao
              FROM torel_mat.nota_entrada n
              JOIN torel_mat.categoria_nota_entrada c
                ON c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
              JOIN torel_mat.natureza_operacao nat
                ON nat.codigo_natureza_operacao = torel_mat.f_natureza_operacao(n.sequencial_nota_entrada)
             WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada
               AND c.devolucao = 'S'),
           torel_mat.f_natureza_operacao(p_sequencial_nota_entrada))
$$;

-- ICMS base: the total of the taxed items.
CREATE OR REPLACE FUNCTION torel_mat.f_base_icms(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(i.valor_total), 0)
    FROM torel_mat.item_entrada i
   WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
     AND i.icms > 0
$$;

-- ICMS value: each taxed item's total times its rate, rounded to the cent
-- item by item, then added up.
CREATE OR REPLACE FUNCTION torel_mat.f_valor_icms(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(round(i.valor_total * i.icms / 100, 2)), 0)
    FROM torel_mat.item_entrada i
   WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
     AND i.icms > 0
$$;

-- IPI value: each item's IPI amount as given, or else its total times its
-- IPI rate rounded to the cent; added up.
CREATE OR REPLACE FUNCTION torel_mat.f_valor_ipi(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(coalesce(i.valor_ipi, round(i.valor_total * i.ipi / 100, 2))), 0)
    FROM torel_mat.item_entrada i
   WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
$$;

-- ICMS rate of the note: the rate of its taxed items when they all have
-- the same; with different rates, the effective rate (value over base, in
-- percent, two decimals); 0 when nothing is taxed.
CREATE OR REPLACE FUNCTION torel_mat.f_aliquota_icms(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN count(DISTINCT i.icms) = 0 THEN 0
           WHEN count(DISTINCT i.icms) = 1 THEN min(i.icms)
           WHEN sum(i.valor_total) = 0 THEN 0
           ELSE round(sum(round(i.valor_total * i.icms / 100, 2)) * 100 / sum(i.valor_total), 2)
         END
    FROM torel_mat.item_entrada i
   WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
     AND i.icms > 0
$$;
