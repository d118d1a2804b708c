# What one edit costs Tk's text widget on a page as large as a 50,000-card book: the floor under
# Replace All, which edits the pane once a hit and the preview once a changed stretch.
# Run under a display: xvfb-run -a wish bench/commands/text_ops.tcl
package require Tk

proc filled {undo styles} {
    destroy .t
    text .t -undo $undo
    pack .t
    set lines {}
    for {set i 0} {$i < 56000} {incr i} { lappend lines "entry$i, stone $i, 300 test $i" }
    .t insert end [join $lines \n]
    # Each style on every styles-th line, as the preview's styles alternate line by line.
    for {set k 0} {$k < $styles} {incr k} {
        set ranges {}
        for {set i [expr {$k + 1}]} {$i <= 56000} {incr i $styles} { lappend ranges $i.0 $i.20 }
        .t tag add style$k {*}$ranges
    }
    .t edit reset
    update
}

# Microseconds per edit: a two-character word replaced on every third line, the new text put
# in before the old goes, as Replace All does it.
proc per_edit {} {
    set n 0
    set t0 [clock microseconds]
    for {set i 55000} {$i > 0} {incr i -3} {
        .t insert $i.9 ST ""
        .t delete $i.11 $i.13
        incr n
    }
    return [format %.1f [expr {([clock microseconds] - $t0) / double($n)}]]
}

foreach {undo styles} {0 0  1 0  0 10  1 10  0 20} {
    filled $undo $styles
    puts "undo $undo, $styles styles: [per_edit] us a replacement"
}
exit
