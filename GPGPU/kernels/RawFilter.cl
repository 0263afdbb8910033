// Placeholder: no program is built from this source.
