# bash completion for velmora-cli: its commands, their options, the sections
# of show --only, and the keys of set (asked of velmora-cli itself).

_velmora_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command=${COMP_WORDS[1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "show set diff check member --help --version" -- "$cur")
        return
    fi
    case $command in
    show)
        if [[ $prev == --only ]]; then
            mapfile -t COMPREPLY < <(compgen -W "trainer party bag pokedex daycare beasts boxes" -- "$cur")
        elif [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--json --only --help" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    set)
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--dry-run --list-keys --help" -- "$cur")
        elif ((COMP_CWORD == 2)); then
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        else
            # A key up to its "=" (bash splits the word there).
            local keys
            keys=$("${COMP_WORDS[0]}" set --list-keys 2>/dev/null)
            mapfile -t COMPREPLY < <(compgen -W "$keys" -S = -- "$cur")
            compopt -o nospace 2>/dev/null
        fi
        ;;
    diff | check)
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--json --help" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    member)
        if ((COMP_CWORD == 2)); then
            mapfile -t COMPREPLY < <(compgen -W "export import new" -- "$cur")
        elif [[ $prev == --dvs ]]; then
            mapfile -t COMPREPLY < <(compgen -W "random max shiny" -- "$cur")
        elif [[ $cur == -* ]]; then
            case ${COMP_WORDS[2]} in
            import) mapfile -t COMPREPLY < <(compgen -W "--slot --help" -- "$cur") ;;
            new) mapfile -t COMPREPLY < <(compgen -W "--nickname --dvs --item --slot --help" -- "$cur") ;;
            *) mapfile -t COMPREPLY < <(compgen -W "--help" -- "$cur") ;;
            esac
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    esac
}
complete -F _velmora_cli velmora-cli
