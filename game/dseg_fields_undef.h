// SPDX-License-Identifier: GPL-2.0-or-later
// Ends one expansion of dseg_fields.def: every row macro is undefined, so the
// next expansion defines its own. Included once after each expansion.
#undef RZ_VIEW
#undef RZ_ALIAS
#undef RZ_FIELD
#undef RZ_TABLE
#undef RZ_TEXT
#undef RZ_TEXT_SLOTS
