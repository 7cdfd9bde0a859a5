#!/usr/bin/env bash
# Fails on an #include of a higher subsystem: a library builds only on the subsystems below it.
# The order is TV_SUBSYSTEMS in CMakeLists.txt. The sail subsystems (surface to flat_panels) form
# one library, inside which the folders are layered too (sail_layers below): a folder includes its
# own layer and those below, and reaches higher code through the sail context, the seam's zone or
# an operation table. rig/records, flat_panels/records and measurement/records hold records of
# their own that every subsystem from scene up may include. Code outside the GUI never includes a
# ui/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

read -r -a order <<<"$(sed -n '/^set(TV_SUBSYSTEMS/,/)/p' CMakeLists.txt | tr -d '()' | tr '\n' ' ' |
    sed 's/^set TV_SUBSYSTEMS//')"
sail=" surface zones panels seams layout_scripts script_operations flat_panels "
gui=" view geometry_forms shell "

declare -A rank
r=0
for sub in "${order[@]}"; do
    if [[ $sail == *" $sub "* && -n ${rank[surface]:-} ]]; then
        rank[$sub]=${rank[surface]}
        continue
    fi
    r=$((r + 2))
    rank[$sub]=$r
done
rank[rig/records]=$((rank[scene] - 1))
rank[flat_panels/records]=$((rank[scene] - 1))
rank[measurement/records]=$((rank[scene] - 1))

# The sail folders, lowest first. The zone operations of the layout scripts (the code that fills
# the zone tree's script table) sit above the zones, with the panels.
sail_layers=(flat_panels surface seams layout_scripts zones "panels script_operations")
declare -A sail_rank
r=0
for layer in "${sail_layers[@]}"; do
    r=$((r + 1))
    for folder in $layer; do
        sail_rank[$folder]=$r
    done
done
# Files allowed to include a higher sail folder, each with its reason:
#   [src/<folder>/<file>]="why it cannot reach that code through a seam"
declare -A sail_exceptions=()

# The sail layer of a path inside src/ or tests/, or of an included path, into the variable named
# by $2: its folder. Empty outside the sail folders and in their ui/ and records/ subfolders, which
# are libraries of their own.
sail_layer() {
    local -n out=$2
    out=${1%%/*}
    if [[ $1 == */ui/* || $1 == */records/* || -z ${sail_rank[$out]:-} ]]; then
        out=
    fi
}

status=0
while IFS=: read -r file line target; do
    # A path relative to the including file ("../zones/x.h") is checked as the path it names.
    if [[ $target == ../* || $target == ./* ]]; then
        target=$(realpath -m --relative-to=. "$(dirname "$file")/$target")
        target=${target#*/}
    fi
    top=${file#*/}
    sub=${top%%/*}
    inc=${target%%/*}
    [[ -n ${rank[$sub]:-} && -n ${rank[$inc]:-} ]] || continue
    layer=$sub
    [[ $file == src/rig/records/* ]] && layer=rig/records
    [[ $target == rig/records/* ]] && inc=rig/records
    [[ $file == src/flat_panels/records/* ]] && layer=flat_panels/records
    [[ $target == flat_panels/records/* ]] && inc=flat_panels/records
    [[ $file == src/measurement/records/* ]] && layer=measurement/records
    [[ $target == measurement/records/* ]] && inc=measurement/records
    if ((rank[$inc] > rank[$layer])); then
        echo "$file:$line: includes \"$target\" of a higher subsystem than $layer" >&2
        status=1
    elif [[ $target == */ui/* && $file != */ui/* && $gui != *" $sub "* ]]; then
        echo "$file:$line: includes \"$target\", a GUI header, outside the GUI" >&2
        status=1
    fi
    sail_layer "$top" from
    sail_layer "$target" to
    if [[ -n $from && -n $to && -z ${sail_exceptions[$file]:-} ]] && ((sail_rank[$to] > sail_rank[$from])); then
        echo "$file:$line: includes \"$target\" of a higher sail folder than $from" >&2
        status=1
    fi
done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src tests --include='*.h' --include='*.cpp' |
         sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]*)".*/\1:\2:\3/')
exit $status
