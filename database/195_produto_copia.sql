-- What a product copy reads and writes beyond the registry's columns: the
-- cut-up rules a copy carries over, and the label layout of a material.

ALTER TABLE torel_ven.produto
  ADD COLUMN IF NOT EXISTS permite_quarteio    numeric(1),
  ADD COLUMN IF NOT EXISTS permite_corte_menor numeric(1),
  ADD COLUMN IF NOT EXISTS permite_tendal      numeric(1),
  ADD COLUMN IF NOT EXISTS quarto_traseiro     numeric(1);

ALTER TABLE torel_mat.material
  ADD COLUMN IF NOT EXISTS id_layout_exp numeric(10);
