<xsl:stylesheet version="2.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:a="urn:a" xmlns:b="urn:b"
  exclude-result-prefixes="a #all p:q #defaultBad" extension-element-prefixes="#all b:c b #defaultBad">
<!-- Forwards-compatible mode: a prefix list with a token that names no prefix is ignored whole. -->
<xsl:template match="/"><out xmlns:c="urn:c" xmlns:d="urn:d" xsl:exclude-result-prefixes="c #all p:q" xsl:extension-element-prefixes="#defaultBad"><inner/></out></xsl:template>
</xsl:stylesheet>
