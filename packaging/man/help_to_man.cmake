# Writes a man page from its template and the real --help texts of a program, so that
# the page lists exactly the options, arguments and commands the program takes:
#
#   cmake -DPROGRAM=<executable> -DTEMPLATE=<page.in> -DOUTPUT=<page> -DVERSION=<x.y>
#         -DRELEASE_DATE=<yyyy-mm-dd> -P help_to_man.cmake
#
# The template is roff written by hand (what --help does not say: exit statuses, files,
# the environment); these placeholders take what `PROGRAM --help` says:
#   @PROGRAM_SYNOPSIS@     its usage line
#   @PROGRAM_DESCRIPTION@  its description
#   @PROGRAM_OPTIONS@      its options, one .TP entry each
#   @PROGRAM_ARGUMENTS@    its arguments, one .TP entry each
#   @COMMAND_LIST@         the commands it lists, each with its summary
#   @COMMANDS@             one subsection per command, from `PROGRAM COMMAND --help`, and
#                          one per subcommand a command lists under "Subcommands:" in its
#                          description, from `PROGRAM COMMAND SUBCOMMAND --help`
# A help text in a shape this script does not know stops the build rather than
# giving a page that leaves something out.
cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM TEMPLATE OUTPUT VERSION RELEASE_DATE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "help_to_man.cmake: ${variable} is not set")
    endif()
endforeach()

# CMake lists split at semicolons and keep bracketed text together: both stand in
# for themselves while the text is handled as a list of lines.
set(semicolon_mark "<semicolon>")
set(open_mark "<open-bracket>")
set(close_mark "<close-bracket>")

function(help_lines out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} --help
                    OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR errors)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} --help ended with ${status}: ${errors}")
    endif()
    string(REPLACE ";" "${semicolon_mark}" text "${text}")
    string(REPLACE "[" "${open_mark}" text "${text}")
    string(REPLACE "]" "${close_mark}" text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Help text as roff: backslashes kept, the hyphens of options and negative numbers
# made minus signs, a line kept from reading as a request.
function(roff_text out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "(^|[ (\"/])--" "\\1\\\\-\\\\-" text "${text}")
    string(REGEX REPLACE "(^|[ (\"/])-" "\\1\\\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    string(REPLACE "${semicolon_mark}" ";" text "${text}")
    string(REPLACE "${open_mark}" "[" text "${text}")
    string(REPLACE "${close_mark}" "]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "-o, --output <FILE>" as "\fB\-o\fR, \fB\-\-output\fR \fIFILE\fR".
function(roff_option_names out names)
    string(REPLACE ", " ";" forms "${names}")
    set(parts "")
    foreach(form IN LISTS forms)
        if(NOT form MATCHES "^(-[-a-z]+)( <([^>]+)>)?$")
            message(FATAL_ERROR "${PROGRAM}: not an option's name: ${form}")
        endif()
        set(value "${CMAKE_MATCH_3}")
        roff_text(name "${CMAKE_MATCH_1}")
        set(part "\\fB${name}\\fR")
        if(NOT value STREQUAL "")
            roff_text(value "${value}")
            string(APPEND part " \\fI${value}\\fR")
        endif()
        list(APPEND parts "${part}")
    endforeach()
    list(JOIN parts ", " joined)
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# The entries of an "Options:" or "Arguments:" block as .TP paragraphs. An entry is
# "  NAMES  DESCRIPTION", its description going on in lines indented to its column.
function(roff_entries out kind lines)
    set(roff "")
    set(column 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^  ([^ ]+( [^ ]+)*)( +)([^ ].*)$")
            set(names "${CMAKE_MATCH_1}")
            set(description "${CMAKE_MATCH_4}")
            string(LENGTH "  ${names}${CMAKE_MATCH_3}" column)
            if(kind STREQUAL "option")
                roff_option_names(term "${names}")
            else()
                roff_text(term "${names}")
                set(term "\\fI${term}\\fR")
            endif()
            roff_text(description "${description}")
            string(APPEND roff "\n.TP\n${term}\n${description}")
            continue()
        endif()
        string(REGEX MATCH "^ *" indent "${line}")
        string(LENGTH "${indent}" indent)
        if(column EQUAL 0 OR NOT indent EQUAL column)
            message(FATAL_ERROR "${PROGRAM}: a help line in no known shape: '${line}'")
        endif()
        string(SUBSTRING "${line}" ${column} -1 more)
        roff_text(more "${more}")
        string(APPEND roff " ${more}")
    endforeach()
    set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# A QCommandLineParser help text: "Usage: ...", the description, then the blocks
# "Options:" and "Arguments:". Sets <prefix>_USAGE (without "Usage: " and
# "[options] "), <prefix>_DESCRIPTION (a .PP paragraph per line), <prefix>_OPTIONS and
# <prefix>_ARGUMENTS. A description may end in a "Subcommands:" block of
# "  NAME  SUMMARY" lines: <prefix>_SUBCOMMANDS lists their names, and the description
# shows them as .TP entries.
function(parse_help prefix lines)
    list(POP_FRONT lines usage)
    if(NOT usage MATCHES "^Usage: (.*)$")
        message(FATAL_ERROR "${PROGRAM}: the help starts with no usage line: '${usage}'")
    endif()
    string(REPLACE "${open_mark}options${close_mark} " "" usage "${CMAKE_MATCH_1}")
    set(block description)
    set(description "")
    set(options "")
    set(arguments "")
    set(subcommands "")
    foreach(line IN LISTS lines)
        if(line STREQUAL "Options:")
            set(block options)
        elseif(line STREQUAL "Arguments:")
            set(block arguments)
        elseif(line STREQUAL "")
            continue()
        elseif(block STREQUAL "description" AND line STREQUAL "Subcommands:")
            roff_text(paragraph "${line}")
            string(APPEND description "\n.PP\n${paragraph}")
            set(block subcommands)
        elseif(block STREQUAL "subcommands")
            if(NOT line MATCHES "^  ([a-z]+) +([^ ].*)$")
                message(FATAL_ERROR "${PROGRAM}: not a subcommand's line: '${line}'")
            endif()
            list(APPEND subcommands "${CMAKE_MATCH_1}")
            roff_text(summary "${CMAKE_MATCH_2}")
            string(APPEND description "\n.TP\n.B ${CMAKE_MATCH_1}\n${summary}")
        elseif(block STREQUAL "description")
            roff_text(paragraph "${line}")
            string(APPEND description "\n.PP\n${paragraph}")
        else()
            list(APPEND ${block} "${line}")
        endif()
    endforeach()
    roff_entries(options_roff option "${options}")
    roff_entries(arguments_roff argument "${arguments}")
    set(${prefix}_USAGE "${usage}" PARENT_SCOPE)
    set(${prefix}_DESCRIPTION "${description}" PARENT_SCOPE)
    set(${prefix}_OPTIONS "${options_roff}" PARENT_SCOPE)
    set(${prefix}_ARGUMENTS "${arguments_roff}" PARENT_SCOPE)
    set(${prefix}_SUBCOMMANDS "${subcommands}" PARENT_SCOPE)
endfunction()

# "quelm-cli decode [FILE]" with "quelm-cli decode" bold, options shown after it.
function(roff_synopsis out usage name)
    string(LENGTH "${name}" length)
    string(SUBSTRING "${usage}" 0 ${length} head)
    if(NOT head STREQUAL name)
        message(FATAL_ERROR "${PROGRAM}: the usage line '${usage}' does not start with ${name}")
    endif()
    string(SUBSTRING "${usage}" ${length} -1 rest)
    roff_text(name "${name}")
    roff_text(rest "${rest}")
    set(${out} ".B ${name}\n[\\fIoptions\\fR]${rest}" PARENT_SCOPE)
endfunction()

get_filename_component(program_name ${PROGRAM} NAME)
help_lines(program_lines)

set(PROGRAM_SYNOPSIS "")
set(PROGRAM_DESCRIPTION "")
set(PROGRAM_OPTIONS "")
set(PROGRAM_ARGUMENTS "")
set(COMMAND_LIST "")
set(COMMANDS "")
list(FIND program_lines "Commands:" commands_at)
if(commands_at EQUAL -1)
    parse_help(program "${program_lines}")
    roff_synopsis(PROGRAM_SYNOPSIS "${program_USAGE}" ${program_name})
    set(PROGRAM_DESCRIPTION "${program_DESCRIPTION}")
    set(PROGRAM_OPTIONS "${program_OPTIONS}")
    set(PROGRAM_ARGUMENTS "${program_ARGUMENTS}")
else()
    # A program of commands lists each with its summary; each has a help of its own.
    math(EXPR first_command "${commands_at} + 1")
    list(SUBLIST program_lines ${first_command} -1 command_lines)
    foreach(line IN LISTS command_lines)
        if(NOT line MATCHES "^  ([a-z]+) +([^ ].*)$")
            message(FATAL_ERROR "${PROGRAM}: not a command's line: '${line}'")
        endif()
        set(command "${CMAKE_MATCH_1}")
        roff_text(summary "${CMAKE_MATCH_2}")
        string(APPEND COMMAND_LIST "\n.TP\n.B ${command}\n${summary}")

        help_lines(lines ${command})
        parse_help(command "${lines}")
        roff_synopsis(synopsis "${command_USAGE}" "${program_name} ${command}")
        string(APPEND COMMANDS "\n.SS ${command}\n${synopsis}${command_DESCRIPTION}"
                               "${command_OPTIONS}${command_ARGUMENTS}")
        foreach(subcommand IN LISTS command_SUBCOMMANDS)
            help_lines(lines ${command} ${subcommand})
            parse_help(sub "${lines}")
            roff_synopsis(synopsis "${sub_USAGE}" "${program_name} ${command} ${subcommand}")
            string(APPEND COMMANDS "\n.SS \"${command} ${subcommand}\"\n${synopsis}"
                                   "${sub_DESCRIPTION}${sub_OPTIONS}${sub_ARGUMENTS}")
        endforeach()
    endforeach()
endif()

foreach(variable PROGRAM_SYNOPSIS PROGRAM_DESCRIPTION PROGRAM_OPTIONS PROGRAM_ARGUMENTS
                 COMMAND_LIST COMMANDS)
    string(REGEX REPLACE "^\n" "" ${variable} "${${variable}}")
endforeach()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
