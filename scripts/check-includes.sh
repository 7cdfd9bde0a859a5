#!/usr/bin/env bash
# Fails on an #include of a higher subsystem: a library builds only on the subsystems below it.
# The order is TV_SUBSYSTEMS in CMakeLists.txt. The sail subsystems (surface to flat_panels) form
# one library and may include each other; rig/records and flat_panels/records are libraries of
# their own that every subsystem from scene up may include. Code outside the GUI never includes a
# ui/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

read -r -a order <<<"$(sed -n '/^set(TV_SUBSYSTEMS/,/)/p' CMakeLists.txt | tr -d '()' | tr '\n' ' ' |
    sed 's/^set TV_SUBSYSTEMS//')"
sail=" surface zones panels seams layout_scripts flat_panels "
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

status=0
while IFS=: read -r file line target; do
    top=${file#*/}
    sub=${top%%/*}
    inc=${target%%/*}
    [[ -n ${rank[$sub]:-} && -n ${rank[$inc]:-} ]] || continue
    layer=$sub
    [[ $file == src/rig/records/* ]] && layer=rig/records
    [[ $target == rig/records/* ]] && inc=rig/records
    [[ $file == src/flat_panels/records/* ]] && layer=flat_panels/records
    [[ $target == flat_panels/records/* ]] && inc=flat_panels/records
    if ((rank[$inc] > rank[$layer])); then
        echo "$file:$line: includes \"$target\" of a higher subsystem than $layer" >&2
        status=1
    elif [[ $target == */ui/* && $file != */ui/* && $gui != *" $sub "* ]]; then
        echo "$file:$line: includes \"$target\", a GUI header, outside the GUI" >&2
        status=1
    fi
done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src tests --include='*.h' --include='*.cpp' |
         sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]*)".*/\1:\2:\3/')
exit $status
