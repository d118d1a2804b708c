# Draws the program icon: a book page with index lines and a bold L.
# Run with: xvfb-run -a wish make_icon.tcl   (writes lexmora_icon6.png beside this script)
package require Tk
wm withdraw .
set size 64
set img [image create photo -width $size -height $size]
# Transparent background; a rounded dark-teal tile.
proc tile {img size} {
  set r 10
  for {set y 0} {$y < $size} {incr y} {
    for {set x 0} {$x < $size} {incr x} {
      set dx [expr {$x < $r ? $r - $x : ($x >= $size - $r ? $x - ($size - $r - 1) : 0)}]
      set dy [expr {$y < $r ? $r - $y : ($y >= $size - $r ? $y - ($size - $r - 1) : 0)}]
      if {$dx * $dx + $dy * $dy <= $r * $r} {
        set shade [expr {int(90 - 40.0 * $y / $size)}]
        $img put [format "#%02x%02x%02x" 16 $shade [expr {$shade + 30}]] -to $x $y
      }
    }
  }
}
tile $img $size
# The page.
$img put #fbf8ef -to 12 8 52 56
$img put #d8d2c0 -to 52 10 54 57
$img put #d8d2c0 -to 14 56 54 57
# Index lines: headings, indented subheadings, locators at the right.
set rows {{30 20 44} {34 24 46} {38 24 42} {44 20 46} {48 24 40}}
foreach row $rows {
  lassign $row y x0 x1
  $img put #6b6b6b -to $x0 $y $x1 [expr {$y + 2}]
}
# A bold L at the top left of the page.
$img put #b3261e -to 17 12 22 26
$img put #b3261e -to 17 22 30 26
$img write [file join [file dirname [info script]] lexmora_icon6.png] -format png
exit
