#!/usr/bin/env bash
# Checks the bash completion of dun in a temporary folder: sets of
# candidates through the completion function, and names with spaces and
# quotes typed into a real interactive bash on a pseudo-terminal.
# Usage: dun_completion_test.sh COMPLETION_FILE
# Not -e or -u: bash-completion's helpers are not written for them.
set -o pipefail
completion=$(realpath "$1")
helpers=/usr/share/bash-completion/bash_completion
[[ -f $helpers ]] || { echo "bash-completion is not installed"; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
# bash-completion reads the user's own files from these: not the real ones.
export HOME=$folder XDG_DATA_HOME=$folder/data XDG_CONFIG_HOME=$folder/config
touch a.txt b.dun C.DUN x.Dun "with space.dun" "it's.dun" -- -v.txt
mkdir sub

source "$helpers"
source "$completion"
failed=0
expect() {  # expect "WANTED" WORD...
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _dun
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
  if [[ $got != "$wanted" ]]; then
    echo "FAIL: '$*' completed to '$got', wanted '$wanted'"
    failed=1
  fi
}

all="-v.txt|C.DUN|a.txt|b.dun|it's.dun|sub|with space.dun|x.Dun"
packed="C.DUN|b.dun|it's.dun|sub|with space.dun|x.Dun"
expect "$all" dun ""
expect "$packed" dun -d ""
expect "$packed" dun -vt a.txt ""
expect "$packed" dun --list ""
expect "$packed" dun --dec ""
expect "$all" dun -- -d ""
expect "$all" dun -d -o ""
expect "$all" dun -dvo ""
expect "$all" dun -d --outp ""
expect "$all" dun -ox ""
expect "-v.txt" dun -- -
expect "--decompress" dun --de
expect "--output=" dun --ou
expect "--verbose|--version" dun --ver

# Typed into bash: the completed line is run, and dun here only shows its
# arguments, each in brackets.
cat >rc <<RC
source "$helpers"
source "$completion"
dun() { printf 'ARGS:'; printf ' [%s]' "\$@"; printf '\n'; }
PS1='\$ '
RC
typed=(
  'dun -d wi'    '[-d] [with space.dun]'
  'dun -d "wi'   '[-d] [with space.dun]'
  'dun -d it'    "[-d] [it's.dun]"
  "dun -d 'it"   "[-d] [it's.dun]"
  'dun -d a'     '[-d] [a]'
  'dun -d -o a'  '[-d] [-o] [a.txt]'
  'dun -d --output=a'  '[-d] [--output=a.txt]'
  'dun -- -'     '[--] [-v.txt]'
  'dun --rep'    '[--report]'
)
input=
for ((i = 0; i < ${#typed[@]}; i += 2)); do input+="${typed[i]}"$'\t\n'; done
input+=$'exit\n'
mapfile -t got < <(printf '%s' "$input" |
  INPUTRC=/dev/null TERM=dumb timeout 20 \
    script -qc "bash --rcfile rc --noprofile -i" /dev/null |
  tr -d '\r' | sed -n 's/^ARGS: //p')
for ((i = 0; i < ${#typed[@]}; i += 2)); do
  if [[ ${got[i / 2]-} != "${typed[i + 1]}" ]]; then
    echo "FAIL: typing '${typed[i]}<Tab>' gave '${got[i / 2]-}', wanted '${typed[i + 1]}'"
    failed=1
  fi
done
exit $failed
