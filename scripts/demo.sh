#!/usr/bin/env bash
# README command 1: installs what is needed, builds, creates the demo databases and runs the main
# job on them: the 2026, 2025 and 2024 accountability files of the town hall for January and for the
# closing period (every layout "Gerado com Sucesso"), then the consortium's and, with the record
# checks they fail, the water and sewage service's.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
DEMO_DIR=${DEMO_DIR:-$PWD/demo-out}
export VORM_WORK_DIR="$DEMO_DIR/work"
# The scrambling keys of the suite (stored user codes, the hand-over block): the demo registers its
# accountant with them, and the window must be started with the same ones.
export VORM_CHAVE_PADRAO="${VORM_CHAVE_PADRAO:-demo-padrao}"
export VORM_CHAVE_PASSAGEM="${VORM_CHAVE_PASSAGEM:-demo-passagem}"
mkdir -p "$VORM_WORK_DIR"
./build/tools/demo "$DEMO_DIR"
# One exercise: the town hall's files for January and for the closing period, the consortium's
# for January and the record checks of the water and sewage service.
gera() {
  local ano=$1 cfg=$2
  for mes in 01 13; do
    echo
    echo "== Generation $ano, month $mes, entity 1 -> $DEMO_DIR/TCE_RO/$ano/$mes"
    ./build/tools/gerar --config "$DEMO_DIR/$cfg" --entidade 1 --mes "$mes" --pasta "$DEMO_DIR/TCE_RO/$ano/$mes"
  done
  # The consortium (entity 4) reports its own members, trial balance and budget execution.
  echo
  echo "== Generation $ano, month 01, consortium entity 4 -> $DEMO_DIR/TCE_RO/$ano/consorcio/01"
  ./build/tools/gerar --config "$DEMO_DIR/$cfg" --entidade 4 --mes 01 --layouts entescon,balverf,balexor,balexod \
    --pasta "$DEMO_DIR/TCE_RO/$ano/consorcio/01"
  # The water and sewage service (entity 5) registered its works without the INSS number and the
  # spreadsheets: its run shows the record checks ("Dados incorretos no arquivo" and the error log).
  echo
  echo "== Generation $ano, month 01, water and sewage service entity 5 -> $DEMO_DIR/TCE_RO/$ano/saae/01"
  ./build/tools/gerar --config "$DEMO_DIR/$cfg" --entidade 5 --mes 01 --layouts RolObras,AcompanhamentoObras,RespTecnico \
    --pasta "$DEMO_DIR/TCE_RO/$ano/saae/01"
  cp "$VORM_WORK_DIR/LOG_ERROS.XML" "$VORM_WORK_DIR/LOG_ERROS_SAAE_$ano.XML"
}
gera 2026 cfg
gera 2025 cfg2025
gera 2024 cfg2024
# The bank reconciliation, which the screen never ticks, asked for by name (2026 rebuilds its work
# table first; 2025 reads it as the database holds it).
for par in "2026 cfg" "2025 cfg2025"; do
  set -- $par
  echo
  echo "== Bank reconciliation $1, month 01, entity 1 -> $DEMO_DIR/TCE_RO/$1/conciliacao/01"
  ./build/tools/gerar --config "$DEMO_DIR/$2" --entidade 1 --mes 01 --layouts conciban \
    --pasta "$DEMO_DIR/TCE_RO/$1/conciliacao/01"
done
# With a display, open the module itself on the demo settings, handed the demo's accountant as the
# suite hands over its user (its window stays until the user leaves).
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo
  echo "== The module's window on the demo settings, user \"contador\""
  ./build/tools/demo --usuario |
    VORM_CONFIG_DIR="$DEMO_DIR/cfg" VORM_DB_USER="${VORM_DB_USER:-SYSDBA}" ./build/app/vorm_tce --usuario=-
else
  echo
  echo "No display: the module's window was not opened."
fi
