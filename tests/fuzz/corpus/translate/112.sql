SELECT 'it''s' || "Quoted""Name" || :b1 -- comment ) (
 FROM DUAL /* ( */ WHERE x IN (1, 2.5, .5, 1e10)