# Markup shared by the tables: the hint layout of the status tips. The
# window recolours the upper-case FONT tag, so each hint keeps the tag its
# English text uses.
H = '<FONT COLOR="#18115A"><b>%s</b></FONT><br><br>%s'
L = '<font color="#18115A"><b>%s</b></font><br><br><p>%s</p>'
S = '<font color="#18115A"><b>%s</b></font><br><br>%s'
